// Writing and walking attribute blocks; <rized/attributes.h> describes their format.
#pragma once

#include <rized/attribute_ids.h>
#include <rized/status.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rized {

inline constexpr size_t kAttrCountWordSize = sizeof(uint32_t);

struct AttrRecord {
    AttrId id;
    std::span<const uint8_t> value;
};

/// A view of the records of a block. It ends at the count, or before the first record that the bytes do not hold whole.
class AttrRecords {
public:
    /// `records` begins after the count word.
    AttrRecords(std::span<const uint8_t> records, uint32_t count) : rest_{records}, remaining_{count} {}

    /// Takes the next record off the view.
    std::optional<AttrRecord> getNextAttr();

    // Each of these looks at the first record with that code.

    std::optional<std::span<const uint8_t>> bytes(AttrId id) const;

    /// Nothing also when the value is not four bytes long.
    std::optional<uint32_t> int32(AttrId id) const;

    std::optional<std::string> text(AttrId id) const;

private:
    std::span<const uint8_t> rest_;
    uint32_t remaining_;
};

/// Appends records to a block in someone else's buffer. The first record that does not fit is not written and closes
/// the block to all later ones, so a builder appends freely and asks for the status where it has to.
class AttrBlockWriter {
public:
    /// `records` is the byte after the count word, and `limit` the room of the whole block, count word included.
    AttrBlockWriter(uint8_t* records, uint16_t limit) : records_{records}, limit_{limit} {}

    void appendBinaryCharAttribute(AttrId id, std::span<const uint8_t> value);
    void appendInt16Attribute(AttrId id, uint16_t value);
    void appendInt32Attribute(AttrId id, uint32_t value);
    void appendInt64Attribute(AttrId id, uint64_t value);
    void appendStringAttribute(AttrId id, std::string_view text);

    bool overflowed() const { return overflowed_; }
    RM_STATUS status() const { return overflowed_ ? RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE : RM_STATUS_OK; }

    uint32_t count() const { return count_; }

    /// The length of the block, count word included.
    uint16_t total() const { return total_; }

    AttrRecords records() const { return {{records_, total_ - kAttrCountWordSize}, count_}; }

private:
    /// Writes `size` bytes and fills the value up to `length` with zeros.
    void append(AttrId id, const void* value, size_t size, size_t length);

    uint8_t* records_;
    uint16_t limit_;
    uint16_t total_ = kAttrCountWordSize;
    uint32_t count_ = 0;
    bool overflowed_ = false;
};

/// A block with its own room, for code of the library that looks a few attributes up.
class AttrBlockBuffer {
public:
    AttrBlockBuffer() = default;
    AttrBlockBuffer(const AttrBlockBuffer&) = delete;
    AttrBlockBuffer& operator=(const AttrBlockBuffer&) = delete;

    AttrBlockWriter& writer() { return writer_; }

    /// What was appended, also by a build that failed.
    AttrRecords records() const { return writer_.records(); }

private:
    static constexpr uint16_t kRoom = 4096;

    std::array<uint8_t, kRoom - kAttrCountWordSize> bytes_{};
    AttrBlockWriter writer_{bytes_.data(), kRoom};
};

} // namespace rized
