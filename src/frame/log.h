// The library log rm.log, and the library's messages on standard output.
//
// A trace is written only when one of its LOG_MODE bits is set and the log is open; otherwise nothing is formatted.
#pragma once

#include "frame/options.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

namespace rized {

/// The bits of LOG_MODE. `A | B` traces when either is set.
enum class Log : uint32_t {
    Always = 0, ///< written whatever LOG_MODE says
    Entry = 0x1,
    Error = 0x2,
    RemoteFiles = 0x4,
    RemoteMemory = 0x8,
    FrameHead = 0x10,  ///< the first 32 bytes of each management frame
    FrameStart = 0x20, ///< the first 256
    FrameWhole = 0x40,
    Remote = 0x100,
    FcoeAsic = 0x400,
    Iscsi = 0x800,
    Locks = 0x1000, ///< port semaphores, adapter open and close, and the work done under them
    Dump = 0x2000,
    Security = 0x4000,
    Firmware = 0x8000, ///< also diagnostics, port events and the mailbox channel
    Tree = 0x80000,    ///< calls into the converged-adapter management library
    KeyManager = 0x100000,
    Timing = 0x200000,
    BaseT = 0x400000,
    Version = 0x1000000,
};

/// How much of a management frame Log::FrameHead and Log::FrameStart dump.
inline constexpr size_t kFrameHeadBytes = 32;
inline constexpr size_t kFrameStartBytes = 256;

constexpr Log operator|(Log left, Log right)
{
    return static_cast<Log>(static_cast<uint32_t>(left) | static_cast<uint32_t>(right));
}

inline bool isTraced(Log bits)
{
    return bits == Log::Always || (Options.LOG_MODE & static_cast<uint32_t>(bits)) != 0;
}

/// Writes the formatted text as it stands, like rm_fprintf.
[[gnu::format(printf, 2, 3)]] void trace(Log bits, const char* format, ...);

/// Writes a line feed and the formatted text, like LogMessage.
[[gnu::format(printf, 2, 3)]] void traceLine(Log bits, const char* format, ...);

/// Writes a line feed, the time, process and thread, and the formatted text, like LogMessage2.
[[gnu::format(printf, 2, 3)]] void traceStamped(Log bits, const char* format, ...);

/// Writes a titled dump of the bytes, like LogWords.
void traceBytes(Log bits, std::span<const uint8_t> data, std::string_view title);

/// The open library log, or null.
extern std::FILE* LogFp;

/// Closes the log if it is open, opens the configured one for append and writes the version banner.
void OpenLogFile();

// The writers behind the traces, for any stream. Each flushes, and does nothing when the stream is null.

[[gnu::format(printf, 2, 3)]] void rm_fprintf(std::FILE* stream, const char* format, ...);
void LogMessage(std::FILE* stream, std::string_view text);
[[gnu::format(printf, 2, 3)]] void LogMessage2(std::FILE* stream, const char* format, ...);

/// Formats to standard output and returns the number of characters written.
[[gnu::format(printf, 1, 2)]] int rm_printf(const char* format, ...);

} // namespace rized
