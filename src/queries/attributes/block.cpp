// Writing and walking attribute blocks.
#include "queries/attributes/block.h"

#include <algorithm>
#include <cstring>

namespace rized {
namespace {

struct RecordHeader {
    AttrId id;
    uint16_t length;
};

constexpr size_t kTextAlignment = 4;

} // namespace

std::optional<AttrRecord> AttrRecords::getNextAttr()
{
    RecordHeader header{};
    if (remaining_ == 0 || rest_.size() < sizeof header)
        return std::nullopt;
    std::memcpy(&header, rest_.data(), sizeof header);
    if (rest_.size() - sizeof header < header.length)
        return std::nullopt;

    const AttrRecord record{header.id, rest_.subspan(sizeof header, header.length)};
    rest_ = rest_.subspan(sizeof header + header.length);
    --remaining_;
    return record;
}

std::optional<std::span<const uint8_t>> AttrRecords::bytes(AttrId id) const
{
    AttrRecords walk = *this;
    while (const auto record = walk.getNextAttr()) {
        if (record->id == id)
            return record->value;
    }
    return std::nullopt;
}

std::optional<uint32_t> AttrRecords::int32(AttrId id) const
{
    uint32_t number = 0;
    const auto value = bytes(id);
    if (!value || value->size() != sizeof number)
        return std::nullopt;
    std::memcpy(&number, value->data(), sizeof number);
    return number;
}

std::optional<std::string> AttrRecords::text(AttrId id) const
{
    const auto value = bytes(id);
    if (!value)
        return std::nullopt;
    return std::string(value->begin(), std::ranges::find(*value, 0));
}

void AttrBlockWriter::appendBinaryCharAttribute(AttrId id, std::span<const uint8_t> value)
{
    append(id, value.data(), value.size(), value.size());
}

void AttrBlockWriter::appendInt16Attribute(AttrId id, uint16_t value)
{
    append(id, &value, sizeof value, sizeof value);
}

void AttrBlockWriter::appendInt32Attribute(AttrId id, uint32_t value)
{
    append(id, &value, sizeof value, sizeof value);
}

void AttrBlockWriter::appendInt64Attribute(AttrId id, uint64_t value)
{
    append(id, &value, sizeof value, sizeof value);
}

void AttrBlockWriter::appendStringAttribute(AttrId id, std::string_view text)
{
    append(id, text.data(), text.size(), (text.size() / kTextAlignment + 1) * kTextAlignment);
}

void AttrBlockWriter::append(AttrId id, const void* value, size_t size, size_t length)
{
    const size_t newTotal = total_ + sizeof(RecordHeader) + length;
    if (overflowed_ || newTotal > limit_) {
        overflowed_ = true;
        return;
    }

    const RecordHeader header{id, static_cast<uint16_t>(length)};
    uint8_t* const record = records_ + (total_ - kAttrCountWordSize);
    std::memcpy(record, &header, sizeof header);
    uint8_t* const padding = std::copy_n(static_cast<const uint8_t*>(value), size, record + sizeof header);
    std::fill_n(padding, length - size, 0);

    total_ = static_cast<uint16_t>(newTotal);
    ++count_;
}

} // namespace rized
