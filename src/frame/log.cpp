// Opening rm.log and writing entries to it: a stamp of time, process and thread, and one entry at a time per stream.
#include "frame/log.h"

#include "base/clock.h"
#include "base/descriptor.h"
#include "base/file_door.h"
#include "frame/hex_dump.h"
#include "frame/host_config.h"
#include "frame/version.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace rized {

std::FILE* LogFp = nullptr;

namespace {

// The engines' threads go on tracing while the library is stopped and started again. So one stream lives until
// unload, and only the file behind it is exchanged.
class LogStream {
public:
    // The later folders are gone by now, and a straggler finds no log rather than a closed one.
    ~LogStream() { LogFp = nullptr; }

    // Null when the file cannot be opened. The management groups may write the install directory, so the log is only
    // ever a regular file with a single name, reached through no link but root's: an administrator may keep it
    // elsewhere through one.
    std::FILE* redirectTo(const std::string& path)
    {
        Descriptor opened = appendThroughDoor(path, DEFFILEMODE).file;
        if (!opened)
            return nullptr;
        if (stream_)
            return ::dup3(opened.get(), ::fileno(stream_.get()), O_CLOEXEC) < 0 ? nullptr : stream_.get();
        stream_.reset(::fdopen(opened.get(), "a"));
        if (stream_)
            opened.release();
        return stream_.get();
    }

private:
    Stream stream_;
} logStream;

// Keeps the pieces of one entry together when several threads trace.
class StreamLock {
public:
    explicit StreamLock(std::FILE* stream) : stream_{stream} { ::flockfile(stream_); }
    StreamLock(const StreamLock&) = delete;
    StreamLock& operator=(const StreamLock&) = delete;
    ~StreamLock() { ::funlockfile(stream_); }

private:
    std::FILE* stream_;
};

enum class Opening { None, NewLine, Stamp };

void writeStamp(std::FILE* stream)
{
    const std::time_t now = clock::wallSeconds();
    std::tm time{};
    if (::localtime_r(&now, &time) == nullptr) {
        std::fputs("(                   ) ", stream);
        return;
    }
    std::fprintf(stream, "(%02d-%02d-%04d %02d:%02d:%02d) pid=%d, th=%d, ", time.tm_mon + 1, time.tm_mday,
                 time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec, ::getpid(),
                 static_cast<int32_t>(::pthread_self()));
}

// Keeps errno, so that a trace may stand between a failed call and the code that asks why it failed.
[[gnu::format(printf, 3, 0)]] void writeEntry(std::FILE* stream, Opening opening, const char* format, va_list values)
{
    if (stream == nullptr)
        return;
    const int error = errno;
    const StreamLock lock{stream};
    if (opening != Opening::None)
        std::fputc('\n', stream);
    if (opening == Opening::Stamp)
        writeStamp(stream);
    std::vfprintf(stream, format, values);
    std::fflush(stream);
    errno = error;
}

std::FILE* logFor(Log bits)
{
    return isTraced(bits) ? LogFp : nullptr;
}

} // namespace

void trace(Log bits, const char* format, ...)
{
    va_list values;
    va_start(values, format);
    writeEntry(logFor(bits), Opening::None, format, values);
    va_end(values);
}

void traceLine(Log bits, const char* format, ...)
{
    va_list values;
    va_start(values, format);
    writeEntry(logFor(bits), Opening::NewLine, format, values);
    va_end(values);
}

void traceStamped(Log bits, const char* format, ...)
{
    va_list values;
    va_start(values, format);
    writeEntry(logFor(bits), Opening::Stamp, format, values);
    va_end(values);
}

void traceBytes(Log bits, std::span<const uint8_t> data, std::string_view title)
{
    LogWords(logFor(bits), data, title);
}

void OpenLogFile()
{
    std::string path;
    getLogFilePath(path);
    if (std::FILE* stream = logStream.redirectTo(path); stream != LogFp)
        LogFp = stream;
    if (LogFp == nullptr)
        rm_printf("\nFile Open Error:   file=%s", path.c_str());
    rm_fprintf(LogFp, "\n\nQVM VERSION:  %s", kLibraryVersion.text().c_str());
}

void rm_fprintf(std::FILE* stream, const char* format, ...)
{
    va_list values;
    va_start(values, format);
    writeEntry(stream, Opening::None, format, values);
    va_end(values);
}

void LogMessage(std::FILE* stream, std::string_view text)
{
    rm_fprintf(stream, "\n%.*s", static_cast<int>(text.size()), text.empty() ? "" : text.data());
}

void LogMessage2(std::FILE* stream, const char* format, ...)
{
    va_list values;
    va_start(values, format);
    writeEntry(stream, Opening::Stamp, format, values);
    va_end(values);
}

int rm_printf(const char* format, ...)
{
    va_list values;
    va_start(values, format);
    const int written = std::vprintf(format, values);
    va_end(values);
    return written;
}

} // namespace rized
