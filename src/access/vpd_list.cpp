// From PCI VPD resources to the flat list of keywords, and reading that list.
#include "access/vpd.h"

#include "base/text.h"

#include <rized/status.h>

#include <algorithm>
#include <array>

namespace rized {
namespace {

constexpr size_t kEntryHeadSize = kVpdKeywordSize + 1;
constexpr size_t kMaxValueSize = 255;
constexpr size_t kCharactersPerByte = 3;

// What GetNextVpdEntry asks of its caller.
constexpr size_t kKeywordRoom = 4;
constexpr size_t kValueRoom = kMaxValueSize + 1;

/// A list that stops growing at the first entry that leaves no room for the closing zero.
class ListBuilder {
public:
    explicit ListBuilder(size_t room) : writer_{std::span{list_}.first(std::min(room, list_.size())), ByteOrder::Host}
    {
    }

    void append(std::string_view keyword, std::string_view value, size_t length)
    {
        full_ = full_ || writer_.remaining() <= kEntryHeadSize + length;
        if (full_)
            return;
        writer_.text(keyword, kVpdKeywordSize);
        writer_.u8(length);
        writer_.text(value, length);
    }

    ByteView entries() const { return writer_.written(); }

private:
    std::array<uint8_t, kMaxVpdSize> list_{};
    ByteWriter writer_;
    bool full_ = false;
};

void convertIdentifier(ByteReader& raw, size_t length, ListBuilder& list)
{
    const std::string_view text = raw.text(length);
    if (raw.ok())
        list.append(kVpdIdentifierKeyword, text, std::min(length, kMaxValueSize));
}

void convertReadOnly(ByteReader& raw, size_t length, ListBuilder& list)
{
    // A source with little room cuts the resource short; the keywords before the cut are still good.
    ByteReader resource{raw.bytes(std::min(length, raw.remaining())), ByteOrder::Little};
    for (;;) {
        const std::string_view keyword = resource.text(kVpdKeywordSize);
        const size_t size = resource.u8();
        const std::string_view value = resource.text(size);
        if (!resource.ok() || keyword.empty() || keyword == kVpdChecksumKeyword)
            return;
        list.append(keyword, value, std::max<size_t>(size, 1));
    }
}

/// Takes only the first keyword, whose data is binary.
void convertReadWrite(ByteReader& raw, ListBuilder& list)
{
    const std::string_view keyword = raw.text(kVpdKeywordSize);
    const ByteView data = raw.bytes(raw.u8());
    if (!raw.ok())
        return;

    const std::string text = vpdDataText(data.first(std::min(data.size(), kMaxValueSize / kCharactersPerByte)));
    list.append(keyword, text, text.size());
}

void convertResources(ByteView data, ListBuilder& list)
{
    ByteReader raw{data, ByteOrder::Little};
    while (raw.ok()) {
        const uint8_t tag = raw.u8();
        const size_t length = raw.u16();
        if (tag == kVpdIdentifierTag)
            convertIdentifier(raw, length, list);
        else if (tag == kVpdReadOnlyTag)
            convertReadOnly(raw, length, list);
        else if (tag == kVpdReadWriteTag)
            convertReadWrite(raw, list);
        else
            return;
    }
}

} // namespace

std::string vpdDataText(ByteView data)
{
    std::string text;
    for (const uint8_t byte : data)
        text += formatText("%02x ", byte);
    return text;
}

RM_STATUS convertVpd(ByteSpan buffer, size_t rawLength)
{
    if (rawLength > kMaxVpdSize)
        return RM_STATUS_ERROR_PARAMETER_VALUE;

    // Some adapters deliver the data as words in the other byte order.
    const ByteSpan raw = buffer.first(rawLength);
    constexpr size_t kLastOfFirstWord = sizeof(uint32_t) - 1;
    const ByteReader start{raw, ByteOrder::Little};
    if (start.u8At(0) != kVpdIdentifierTag && start.u8At(kLastOfFirstWord) == kVpdIdentifierTag)
        reverseGroups(raw);
    if (start.u8At(0) != kVpdIdentifierTag)
        return RM_STATUS_ERROR_INVALID_TAG;

    ListBuilder list{buffer.size()};
    convertResources(raw, list);
    std::ranges::fill(buffer, 0);
    copyBytes(buffer, list.entries());
    return RM_STATUS_OK;
}

RM_STATUS CRM_ConvertVPD(ByteSpan raw)
{
    return convertVpd(raw, raw.size());
}

const uint8_t* GetNextVpdEntry(const uint8_t* entry, std::span<char> keyword, std::span<char> value)
{
    if (keyword.size() < kKeywordRoom || value.size() < kValueRoom)
        return nullptr;
    if (entry == nullptr || entry[0] == 0 || entry[kVpdKeywordSize] == 0)
        return nullptr;

    ByteReader reader{{entry, kEntryHeadSize + entry[kVpdKeywordSize]}, ByteOrder::Host};
    std::ranges::fill(keyword, 0);
    std::ranges::fill(value, 0);
    copyText(keyword, reader.text(kVpdKeywordSize));
    copyText(value, reader.text(reader.u8()));
    return entry + reader.size();
}

std::vector<VpdEntry> vpdEntries(ByteView list)
{
    std::vector<VpdEntry> entries;
    for (ByteReader reader{list, ByteOrder::Host};;) {
        const std::string_view keyword = reader.text(kVpdKeywordSize);
        const size_t length = reader.u8();
        const std::string_view value = reader.text(length);
        if (!reader.ok() || keyword.empty() || length == 0)
            return entries;
        entries.push_back({std::string{keyword}, std::string{value}});
    }
}

} // namespace rized
