// The adapter's memory, as far as the firmware lists it in its dump table, and the driver's interface structures.
#include "access/block_layout.h"
#include "access/mailbox.h"
#include "access/regions.h"
#include "base/text.h"
#include "diag/dump/adapter_state.h"
#include "diag/dump/buffers.h"
#include "diag/dump/writers.h"
#include "frame/log.h"
#include "platform/nqd.h"

#include <algorithm>

namespace rized {
namespace {

using Words = std::vector<uint32_t>;

constexpr uint32_t kReplyBytes = 120;
constexpr size_t kWordsPerRead = 24;

constexpr uint32_t kTablePointer = 0x654;
constexpr size_t kMaxTableWords = 8192; // zeroed memory reads as a table without an end
constexpr size_t kMaxTableText = 32768;

// An entry's type is the high byte of its first word. These have no second word.
constexpr uint8_t kEmptyEntry = 1;
constexpr uint8_t kFirstEndEntry = 2;
constexpr uint8_t kLastEndEntry = 4;

constexpr uint8_t kStructureType = 0x20; // a bit of the type
constexpr uint32_t kBlockSizeMask = 0xFFFFFF;
constexpr uint32_t kElementCountMask = 0xFFFF;
constexpr uint32_t kDefaultElementCount = 256;

constexpr uint32_t kBadAddress = 0x3E0000;
constexpr uint32_t kIndirect = 0x80000000;
constexpr uint32_t kPointerMask = 0x1FFFFFF;

bool endsTable(uint32_t descriptor)
{
    const uint8_t type = byteOfWord(descriptor, 0);
    return type >= kFirstEndEntry && type <= kLastEndEntry;
}

bool namesMemory(uint32_t descriptor)
{
    return byteOfWord(descriptor, 0) != kEmptyEntry && !endsTable(descriptor);
}

uint32_t sizeOf(uint32_t descriptor)
{
    if ((byteOfWord(descriptor, 0) & kStructureType) == 0)
        return descriptor & kBlockSizeMask;
    const uint32_t count = descriptor & kElementCountMask;
    return byteOfWord(descriptor, 1) * (count != 0 ? count : kDefaultElementCount);
}

// At most kWordsPerRead words. `block` is left with the adapter's answer.
RM_STATUS readMemory(uint32_t board, uint32_t address, std::span<uint32_t> words, MailboxCommand& block)
{
    block = memoryDumpRequest(address, static_cast<uint32_t>(words.size()));
    const RM_STATUS status = IssueMboxWithRetry(board, block, kReplyBytes);
    if (status == RM_STATUS_OK)
        std::ranges::copy(block.words(block::kDataWord, words.size()), words.begin());
    return status;
}

RM_STATUS readTableWords(uint32_t board, uint32_t address, std::span<uint32_t> words)
{
    MailboxCommand block;
    const RM_STATUS status = readMemory(board, address, words, block);
    if (status != RM_STATUS_OK)
        trace(Log::Always, "\n  mbxCommand=%04x, mbxStatus =%04x", block.command(), block.status());
    return status;
}

// Reads the table once, so that what is listed in the text is what is dumped.
RM_STATUS Dump_ReadDumpTable(uint32_t board, FILE* textFile, std::vector<DumpTableEntry>& table)
{
    uint32_t start = 0;
    if (const RM_STATUS status = readTableWords(board, kTablePointer, {&start, 1}); status != RM_STATUS_OK)
        return status;
    if (start == 0)
        return RM_STATUS_ERROR_DUMP_NO_TABLE;

    std::string text = formatText("Addr=%08x: w0=%08x", kTablePointer, start);
    for (uint32_t index = 0; index < kMaxTableWords; ++index) {
        const uint32_t address = start + index * kWordSize;
        std::array<uint32_t, 2> entry{};
        if (const RM_STATUS status = readTableWords(board, address, entry); status != RM_STATUS_OK)
            return status;

        text += formatText("\n Addr=%08x: w0=%08x", address, entry[0]);
        if (endsTable(entry[0])) {
            text.resize(std::min(text.size(), kMaxTableText));
            Dump_WriteStringToTxtFile(textFile, text, {"HBA Memory Dump", "Dump Table"});
            return RM_STATUS_OK;
        }
        if (namesMemory(entry[0])) {
            text += formatText(", w1=%08x", entry[1]);
            table.push_back({entry[0], entry[1]});
            ++index;
        }
    }
    return RM_STATUS_ERROR_DUMP_NO_TABLE;
}

RM_STATUS readArea(uint32_t board, uint32_t address, std::span<uint32_t> words)
{
    while (!words.empty()) {
        const std::span<uint32_t> piece = words.first(std::min(words.size(), kWordsPerRead));
        MailboxCommand block;
        if (const RM_STATUS status = readMemory(board, address, piece, block); status != RM_STATUS_OK) {
            trace(Log::Always, "\n ERROR: DUMP Cmd (%08x), mbxStatus =%04x", address, block.status());
            return status;
        }
        address += static_cast<uint32_t>(piece.size_bytes());
        words = words.subspan(piece.size());
    }
    return RM_STATUS_OK;
}

RM_STATUS Dump_HbaMemDump(uint32_t board, FILE* records, std::span<const DumpTableEntry> table)
{
    RM_STATUS status = RM_STATUS_OK;
    Words words;
    for (DumpTableEntry entry : table) {
        if (entry.address == kBadAddress)
            continue;
        if ((entry.address & kIndirect) != 0) {
            status = readTableWords(board, entry.address & kPointerMask, {&entry.address, 1});
            if (status != RM_STATUS_OK)
                return status;
        }
        if (!tryResize(words, sizeOf(entry.descriptor) / kWordSize))
            return RM_STATUS_ERROR_MALLOC;

        status = readArea(board, entry.address, words);
        if (status == RM_STATUS_OK)
            status = Dump_WritePortBlockToDmpFile(records, words, entry, ByteOrder::Little);
    }
    return status;
}

struct DriverRegion {
    std::string_view name;
    SectionId id;
};

// In the order of their numbers.
constexpr auto kDriverRegions = std::to_array<DriverRegion>({
    {"JXI Registers", SectionId::JxiRegisters},
    {"JXIM", SectionId::Jxim},
    {"PCB", SectionId::Pcb},
    {"Mailbox", SectionId::Mailbox},
    {"Host Pointers", SectionId::HostPointers},
    {"Port Pointers", SectionId::PortPointers},
    {"Cmd/Rsp Rings", SectionId::Rings},
    {"Driver-Specific Internal Structures", SectionId::DriverInternals},
});

constexpr uint8_t kRingEntrySize = 32;
constexpr size_t kJximTextWords = 64;

bool Dump_DriverRegion(uint32_t board, uint32_t region, Words& words)
{
    uint64_t noRoom = 0;
    uint32_t length = 0;
    const uint32_t result = NQD_GetDriverDumpRegion(board, region, &noRoom, &length);
    if ((result != NQD_OK && result != NQD_DRIVER_DUMP_MORE_DATA) || length > kMaxHostBlockBytes)
        return false;
    if (!tryResize(words, length / kWordSize + 1) ||
        NQD_GetDriverDumpRegion(board, region, words.data(), &length) != NQD_OK)
        return false;
    words.resize(std::min<size_t>(words.size(), length / kWordSize));
    return true;
}

} // namespace

void Dump_JxiInterfaceDump(uint32_t board, DumpSet& files)
{
    if (isSet(Debug::DumpWithoutInterface))
        return;

    Words words;
    for (uint32_t number = 0; number < kDriverRegions.size(); ++number) {
        if (!Dump_DriverRegion(board, number, words))
            continue;
        const auto [name, id] = kDriverRegions[number];
        const Legend legend{"JXI Interface Structures", name};

        if (id == SectionId::Jxim && gDumpType == DumpType::Driver) {
            const WordView start = WordView{words}.first(std::min(words.size(), kJximTextWords));
            Dump_DumpBufferToTxtFile_Word(files.text.get(), start, legend);
        }
        if (id == SectionId::Rings)
            Dump_WriteHostStructToDmpFile(files.records.get(), words, kRingEntrySize, id, legend, ByteOrder::Little);
        else
            Dump_WriteHostBlockToDmpFile(files.records.get(), words, id, legend, ByteOrder::Little);
    }
}

RM_STATUS Dump_HbaDump(uint32_t board, DumpSet& files)
{
    if (isSet(Debug::DumpWithoutMemory))
        return RM_STATUS_OK;

    std::vector<DumpTableEntry> table;
    if (const RM_STATUS status = Dump_ReadDumpTable(board, files.text.get(), table); status != RM_STATUS_OK)
        return status;
    return files.records ? Dump_HbaMemDump(board, files.records.get(), table) : RM_STATUS_ERROR;
}

} // namespace rized
