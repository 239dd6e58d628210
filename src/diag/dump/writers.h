// The blocks of a dump's text files and the records of its record file; docs/dumps.md shows the formats.
//
// Each writer flushes, so that a dump that hangs the host leaves what it had. It returns RM_STATUS_ERROR_DUMP_FAILED
// for a null stream, and RM_STATUS_ERROR_WRITING_FILE once any write to the stream has failed.
#pragma once

#include "base/bytes.h"

#include <rized/status.h>

#include <cstdio>
#include <span>
#include <string_view>

namespace rized {

using WordView = std::span<const uint32_t>;

/// The name of a block, the same in the text file and in the record file.
struct Legend {
    std::string_view section;
    std::string_view item = {};
};

/// What a host record holds. Tools that read the record file go by these.
enum class SectionId : uint8_t {
    Jxim = 0x05,
    JxiRegisters = 0x08,
    Pcb = 0x84,
    Mailbox = 0x86,
    HostPointers = 0x87,
    PortPointers = 0x88,
    Revision = 0x90,
    Adapter = 0x91,
    DriverParameters = 0x92,
    DriverInternals = 0x97,
    ConfigRegion = 0x9A,
    NonVolatileLog = 0x9B,
    Rings = 0xA9,
};

/// The most that the length field of a host block can tell.
inline constexpr uint32_t kMaxHostBlockBytes = 0xFFFFFF;

/// The head of a port record: the dump-table entry of a piece of adapter memory.
struct DumpTableEntry {
    uint32_t descriptor;
    uint32_t address;
};

RM_STATUS Dump_WriteStringToTxtFile(FILE* stream, std::string_view text, Legend legend);
/// Puts a blank before the text.
RM_STATUS Dump_WriteStringToTxtFileNoLegend(FILE* stream, std::string_view text);
RM_STATUS Dump_WritePureStringToTxtFileNoLegend(FILE* stream, std::string_view text);
RM_STATUS Dump_DumpBufferToTxtFile_Word(FILE* stream, WordView words, Legend legend);
RM_STATUS Dump_DumpBufferToTxtFile_Byte_Ascii(FILE* stream, ByteView bytes, Legend legend);

// The heads of records are big-endian; `order` is that of their data words.

RM_STATUS Dump_WriteStringToDmpFile(FILE* stream, std::string_view text, SectionId id, Legend legend);
/// A null stream is no error here.
RM_STATUS Dump_WriteHostBlockToDmpFile(FILE* stream, WordView words, SectionId id, Legend legend, ByteOrder order);
RM_STATUS Dump_WriteHostStructToDmpFile(FILE* stream, WordView words, uint8_t elementSize, SectionId id, Legend legend,
                                        ByteOrder order);
/// For blocks and structures alike: only the entry tells them apart.
RM_STATUS Dump_WritePortBlockToDmpFile(FILE* stream, WordView words, DumpTableEntry entry, ByteOrder order);
RM_STATUS Dump_WriteBufferToDmpFile(FILE* stream, WordView words, ByteOrder order);

/// The bytes as they are.
RM_STATUS writeBytes(FILE* stream, ByteView bytes);

} // namespace rized
