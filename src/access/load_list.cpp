// Walking the load lists. Every address in them comes from the adapter, so each walk is bounded.
#include "access/load_list.h"

#include "access/flash_commands.h"
#include "access/readings.h"

#include <rized/status.h>

namespace rized {
namespace {

constexpr unsigned kMaxLinks = 1024;

struct ListLayout {
    uint32_t head;
    size_t entryWords;
    size_t idWord;
    bool inFlash; ///< where deleted programs keep their entries
};

constexpr ListLayout kFlashList{.head = kFlashLoadListHead, .entryWords = 6, .idWord = 4, .inFlash = true};
constexpr ListLayout kRamList{.head = kRamLoadListHead, .entryWords = 9, .idWord = 7, .inFlash = false};

// An image in flash begins with a header, of one of two sizes, that is not loaded into RAM.
constexpr uint32_t kImageFlagsOffset = 12;
constexpr uint32_t kImageLoadAddressOffset = 28;
constexpr uint32_t kImageHasLongHeader = 0x8;
constexpr uint32_t kShortHeaderSize = 48;
constexpr uint32_t kLongHeaderSize = 100;

// Where the code keeps the address of its description.
constexpr uint32_t kTestTextPointerOffset = 4;
constexpr uint32_t kTextPointerOffset = 8;
constexpr size_t kTextWords = 6;

RM_STATUS readWord(uint32_t board, uint32_t address, uint32_t& word)
{
    return DumpMemory(board, std::span{&word, 1}, address);
}

RM_STATUS nextEntry(uint32_t board, const ListLayout& list, LoadListEntry& entry, LoadListCursor& cursor)
{
    if (cursor.address == 0) {
        if (const RM_STATUS status = readWord(board, list.head, cursor.address); status != RM_STATUS_OK)
            return status;
        if (cursor.address == list.head)
            return kLoadListEmpty;
    }

    while (cursor.address != list.head) {
        if (++cursor.linksFollowed > kMaxLinks)
            return kLoadListCorrupt;

        std::array<uint32_t, kRamList.entryWords> words{};
        const RM_STATUS status = DumpMemory(board, std::span{words}.first(list.entryWords), cursor.address);
        if (status != RM_STATUS_OK)
            return status;

        cursor.address = words[0];
        const ProgramId id{words[list.idWord], words[list.idWord + 1]};
        if (!list.inFlash || !id.isFree()) {
            entry = {.next = words[0], .previous = words[1], .imageAddress = words[2], .imageSize = words[3], .id = id};
            return RM_STATUS_OK;
        }
    }
    return kLoadListEnd;
}

RM_STATUS nextDescribedEntry(uint32_t board, const ListLayout& list, LoadListEntry& entry, LoadListCursor& cursor)
{
    const RM_STATUS status = nextEntry(board, list, entry, cursor);
    return status == RM_STATUS_OK ? GetProgramDescription(board, list.inFlash, entry) : status;
}

RM_STATUS readList(uint32_t board, const ListLayout& list, std::vector<LoadListEntry>& entries)
{
    entries.clear();
    for (LoadListCursor cursor;;) {
        LoadListEntry entry;
        const RM_STATUS status = nextDescribedEntry(board, list, entry, cursor);
        if (status != RM_STATUS_OK)
            return status == kLoadListEnd ? RM_STATUS_OK : status;
        if (entries.size() == kMaxLoadListPrograms)
            return kLoadListCorrupt;
        entries.push_back(std::move(entry));
    }
}

bool isBeyondImage(const LoadListEntry& entry, uint64_t address)
{
    return address > uint64_t{entry.imageAddress} + entry.imageSize;
}

uint64_t codeAddress(uint32_t board, bool fromFlash, const LoadListEntry& entry)
{
    if (!fromFlash)
        return entry.imageAddress;
    uint32_t flags = 0; // stays so when the read fails
    readWord(board, entry.imageAddress + kImageFlagsOffset, flags);
    return uint64_t{entry.imageAddress} + ((flags & kImageHasLongHeader) != 0 ? kLongHeaderSize : kShortHeaderSize);
}

RM_STATUS findText(uint32_t board, bool fromFlash, const LoadListEntry& entry, uint64_t& address)
{
    const uint64_t code = codeAddress(board, fromFlash, entry);
    const uint64_t place = code + (entry.id.type() == ProgramType::Test ? kTestTextPointerOffset : kTextPointerOffset);
    if (isBeyondImage(entry, place))
        return kLoadListCorrupt;

    uint32_t pointer = 0;
    if (const RM_STATUS status = readWord(board, place, pointer); status != RM_STATUS_OK)
        return status;
    address = pointer - pointer % sizeof(uint32_t);
    if (!fromFlash)
        return RM_STATUS_OK;

    // The pointer holds for the code once it is loaded.
    uint32_t loadAddress = 0;
    if (const RM_STATUS status = readWord(board, entry.imageAddress + kImageLoadAddressOffset, loadAddress);
        status != RM_STATUS_OK)
        return status;
    if (address < loadAddress)
        return kLoadListCorrupt;
    address = address - loadAddress + code;
    return RM_STATUS_OK;
}

/// The characters before the first zero or line feed; none when the words hold neither.
std::string terminatedText(std::span<const uint32_t> words)
{
    std::string text;
    for (size_t i = 0; i < words.size_bytes(); ++i) {
        const auto character = static_cast<char>(byteOfWord(words[i / sizeof(uint32_t)], i % sizeof(uint32_t)));
        if (character == '\0' || character == '\n')
            return text;
        text += character;
    }
    return {};
}

} // namespace

RM_STATUS walkFlashLoadList(uint32_t board, const std::function<bool(const LoadListEntry&)>& visit)
{
    LoadListEntry entry;
    for (LoadListCursor cursor;;) {
        const RM_STATUS status = nextEntry(board, kFlashList, entry, cursor);
        if (status != RM_STATUS_OK)
            return status == kLoadListEmpty || status == kLoadListEnd ? RM_STATUS_OK : status;
        if (!visit(entry))
            return RM_STATUS_OK;
    }
}

RM_STATUS GetNextFlashEntry(uint32_t board, LoadListEntry& entry, LoadListCursor& cursor)
{
    return nextDescribedEntry(board, kFlashList, entry, cursor);
}

RM_STATUS GetNextRamEntry(uint32_t board, LoadListEntry& entry, LoadListCursor& cursor)
{
    return nextDescribedEntry(board, kRamList, entry, cursor);
}

RM_STATUS ReadFlashLoadList(uint32_t board, std::vector<LoadListEntry>& entries)
{
    return readList(board, kFlashList, entries);
}

RM_STATUS ReadRamLoadList(uint32_t board, std::vector<LoadListEntry>& entries)
{
    return readList(board, kRamList, entries);
}

RM_STATUS GetProgramDescription(uint32_t board, bool fromFlash, LoadListEntry& entry)
{
    if (entry.id.isFree() || entry.id.type() > ProgramType::Jxi3Overlay) {
        entry.description = entry.id.isFree() ? "<Available>" : "<Unknown>";
        return RM_STATUS_OK;
    }

    uint64_t address = 0;
    if (const RM_STATUS status = findText(board, fromFlash, entry, address); status != RM_STATUS_OK)
        return status;
    if (entry.id.type() == ProgramType::BootBios) {
        entry.description = show_encoded_rev1(entry.id.word);
        return RM_STATUS_OK;
    }
    if (isBeyondImage(entry, address))
        return kLoadListCorrupt;

    std::array<uint32_t, kTextWords> words{};
    const RM_STATUS status = DumpMemory(board, words, address);
    if (status == RM_STATUS_OK)
        entry.description = terminatedText(words);
    return status;
}

RM_STATUS DeleteImageType(uint32_t board, ProgramType type)
{
    std::vector<LoadListEntry> entries;
    RM_STATUS status = ReadFlashLoadList(board, entries);
    if (status == kLoadListEmpty)
        return RM_STATUS_OK;
    for (const LoadListEntry& entry : entries) {
        if (status == RM_STATUS_OK && entry.id.type() == type)
            status = DeleteLoadEntry(board, entry.id);
    }
    return status;
}

} // namespace rized
