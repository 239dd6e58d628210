// The programs of a JXI-3 board.
#include "model/load_lists.h"

#include "core/boards.h"
#include "core/encoding.h"
#include "model/regions.h"

#include <cstring>

namespace sim {
namespace {

// An entry is: next, previous, image address, image size, then the id (in the RAM list, after three more words).
constexpr uint32_t kFlashEntries = 0x10000;
constexpr uint32_t kFlashEntryWords = 6;
constexpr uint32_t kFlashEntryIdOffset = 16;
constexpr uint32_t kRamEntries = 0x8000;
constexpr uint32_t kRamEntryWords = 9;
constexpr uint32_t kFreeEntry = 0xFFFFFFFF;
constexpr size_t kLongestList = 2048; // a test may have bent the list into a circle

constexpr uint32_t kRamImages = 0x20000;
constexpr uint32_t kImageSize = 0x400;
constexpr uint32_t kImageHeaderSize = 48;
constexpr uint32_t kDescriptionOffset = 0x40; // in the program's body

constexpr size_t kWakeupWords = 15;
constexpr size_t kExpansionRomSlot = 13;
constexpr uint32_t kTestProgram = 0;
constexpr uint32_t kBootBios = 3;

struct Entry {
    uint32_t address;
    Program program;
};

bool hasExpansionRom(uint32_t number)
{
    const StateLock lock;
    return board(number).value("expansionRom", false);
}

std::vector<Entry> flashEntries(uint32_t number)
{
    const StateLock lock;
    std::vector<Entry> entries;
    uint32_t address = readWord(number, kFlashListHead);
    while (address != kFlashListHead && address != 0 && entries.size() < kLongestList) {
        const Words words = readWords(number, address, kFlashEntryWords);
        entries.push_back({address, {{words[4], words[5]}, words[2], words[3]}});
        address = words[0];
    }
    return entries;
}

uint32_t typeOf(const ProgramId& id)
{
    return id[0] >> 24;
}

// A program's body, as linked for `loadAddress`: a few vectors, one of which points to its description.
Bytes programBody(const ProgramId& id, const std::string& description, uint32_t loadAddress)
{
    Bytes body(kDescriptionOffset);
    putBig(body, typeOf(id) == kTestProgram ? 4 : 8, 4, loadAddress + kDescriptionOffset);
    body.insert(body.end(), description.begin(), description.end());
    body.push_back('\n');
    return body;
}

void writeFlashImage(uint32_t number, const Program& program, const Bytes& body, uint32_t loadAddress)
{
    writeWords(number, program.address, {program.size, program.id[0], program.id[1], 0, 0, 0, 0, loadAddress});
    writeMemory(number, program.address + kImageHeaderSize, body);
}

void writeRamList(uint32_t number, const std::vector<Program>& programs)
{
    uint32_t previous = kRamListHead;
    uint32_t address = kRamEntries;
    writeWords(number, kRamListHead, {kRamListHead});
    for (const Program& program : programs) {
        writeWords(number, address,
                   {kRamListHead, previous, program.address, program.size, 0, 0, 0, program.id[0], program.id[1]});
        writeWords(number, previous, {address});
        previous = address;
        address += kRamEntryWords * 4;
    }
}

} // namespace

std::vector<Program> flashPrograms(uint32_t number)
{
    std::vector<Program> programs;
    for (const Entry& entry : flashEntries(number)) {
        if (entry.program.id[0] != kFreeEntry && entry.program.id[0] != 0)
            programs.push_back(entry.program);
    }
    return programs;
}

uint32_t freeFlashAddress(uint32_t number)
{
    const std::vector<Entry> entries = flashEntries(number);
    if (entries.empty())
        return kFlashBase + (hasExpansionRom(number) ? 0x40004 : 0x20000);
    const Program& last = entries.back().program;
    return (last.address + last.size + 3) & ~3U;
}

void addFlashProgram(uint32_t number, const Program& program)
{
    const StateLock lock;
    const std::vector<Entry> entries = flashEntries(number);
    const uint32_t previous = entries.empty() ? kFlashListHead : entries.back().address;
    const uint32_t address = entries.empty() ? kFlashEntries : previous + kFlashEntryWords * 4;
    writeWords(number, address,
               {kFlashListHead, previous, program.address, program.size, program.id[0], program.id[1]});
    writeWords(number, previous, {address});
}

bool deleteFlashProgram(uint32_t number, const ProgramId& id)
{
    const StateLock lock;
    for (const Entry& entry : flashEntries(number)) {
        if (entry.program.id == id) {
            writeWords(number, entry.address + kFlashEntryIdOffset, {kFreeEntry, kFreeEntry});
            return true;
        }
    }
    return false;
}

uint32_t regionAreaOffset(uint32_t number)
{
    return hasExpansionRom(number) ? 0x1E0000 : 0x70000;
}

Words wakeupParameters(uint32_t number)
{
    Bytes stored = region(number, kWakeupRegion).value_or(Bytes{});
    stored.resize(kWakeupWords * 4);
    Words words(kWakeupWords);
    std::memcpy(words.data(), stored.data(), stored.size());
    return words;
}

std::optional<size_t> wakeupSlot(uint32_t programType)
{
    constexpr std::pair<uint32_t, size_t> kSlots[] = {{2, 0}, {kBootBios, 3}, {6, 5}, {7, 7}, {11, 9}};
    for (const auto& [type, slot] : kSlots) {
        if (type == programType)
            return slot;
    }
    return std::nullopt;
}

void installPrograms(uint32_t number)
{
    const Json& self = board(number);
    const auto sramSize = static_cast<uint32_t>(numberOf(self.at("sramSize")));
    writeWords(number, kSramSizeAddress, {sramSize, sramSize});
    writeWords(number, kKernelVersionAddress, {static_cast<uint32_t>(numberOf(self.at("kernelVersion")))});
    writeWords(number, kFlashListHead, {kFlashListHead});

    Words wakeup(kWakeupWords);
    std::vector<Program> running;
    for (const Json& given : self.at("programs")) {
        const Program program{
            {static_cast<uint32_t>(numberOf(given.at("id"))), 0}, freeFlashAddress(number), kImageSize};
        const auto loadAddress = static_cast<uint32_t>(kRamImages + running.size() * kImageSize);
        const Bytes body = programBody(program.id, given.value("description", ""), loadAddress);
        writeFlashImage(number, program, body, loadAddress);
        addFlashProgram(number, program);

        const bool isBootBios = typeOf(program.id) == kBootBios;
        if (isBootBios && hasExpansionRom(number))
            wakeup[kExpansionRomSlot] = program.id[0];

        const auto slot = wakeupSlot(typeOf(program.id));
        if (!slot || !given.value("wakeup", true))
            continue;
        wakeup[*slot] = program.id[0];
        if (!isBootBios) {
            writeMemory(number, loadAddress, body);
            running.push_back({program.id, loadAddress, kImageSize});
        }
    }
    writeRamList(number, running);
    setRegion(number, kWakeupRegion, hostImageOf(wakeup));
}

} // namespace sim
