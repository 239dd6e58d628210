// The layout of a common-transport frame, and the one way to reach its fields.
//
// Offsets are those on the wire. In memory the header, the secure preamble and the first payload words are 32-bit words
// in host order, so a field is found through its word, never through its byte.
#pragma once

#include "base/bytes.h"

namespace rized::ct {

inline constexpr size_t kPreambleSize = 16;
inline constexpr size_t kHeaderSize = 104;
inline constexpr size_t kSecurePreambleSize = 136;
inline constexpr size_t kSecureHeaderSize = kHeaderSize + kSecurePreambleSize;

// Lies within one word.
struct Field {
    size_t offset;
    size_t width = kWordSize;
};

inline constexpr Field kRevision{0, 1};
inline constexpr Field kGsType{4, 1};
inline constexpr Field kGsSubtype{5, 1};
inline constexpr Field kOptions{6, 1};
inline constexpr Field kCode{8, 2};
inline constexpr Field kMaximumSize{10, 2};
inline constexpr Field kReason{13, 1};
inline constexpr Field kExplanation{14, 1};
inline constexpr Field kVendorCode{15, 1};
inline constexpr Field kTransactionId{20};

inline constexpr uint32_t kRevisionGs3 = 2;
inline constexpr uint32_t kRevisionGs4 = 3;
inline constexpr uint32_t kOptionsGs3 = 0x20;
inline constexpr uint32_t kOptionSecurePreamble = 0x04;
inline constexpr uint32_t kOptionLastFragment = 0x40;

inline constexpr uint32_t kReject = 0x8001;
inline constexpr uint32_t kAccept = 0x8002;
inline constexpr uint32_t kReasonUnsupported = 0x01;
inline constexpr uint32_t kReasonVendorSpecific = 0xFF;

constexpr size_t roundUpToWords(size_t size)
{
    return (size + kWordSize - 1) / kWordSize * kWordSize;
}

// A view of a frame. What lies past its end reads as zero and is not written.
class Frame {
public:
    // ByteOrder::Big is for a frame that is still as it came off the wire.
    explicit Frame(ByteSpan bytes, ByteOrder order = ByteOrder::Host) : bytes_{bytes}, order_{order} {}

    ByteSpan bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }

    uint32_t get(Field field) const;
    void set(Field field, uint32_t value) const;

    // For a byte string that lies in whole host-order words, and must still be in its natural order on the wire.
    void getString(size_t offset, ByteSpan string) const;
    void setString(size_t offset, ByteView string) const;

    // For the payload beyond the host-order words, which travels as it is laid out.
    ByteWriter payload() const { return {bytes_, ByteOrder::Host}; }

    // For a frame that is still zero. `commandClass` is an RM_CT_CLASS_* value; any other writes nothing.
    void writePreamble(uint8_t commandClass) const;
    bool hasServiceOf(uint8_t commandClass) const;

    bool hasPreambleOption() const { return (get(kOptions) & kOptionSecurePreamble) != 0; }
    bool isGs4() const { return get(kRevision) == kRevisionGs4 && hasPreambleOption(); }
    bool isReject() const { return get(kCode) == kReject; }
    bool isVendorReject() const { return isReject() && get(kReason) == kReasonVendorSpecific; }

private:
    ByteSpan bytes_;
    ByteOrder order_;
};

// Turns the first `size` bytes, or as many whole words as there are, from host into wire order or back.
void swapWords(ByteSpan bytes, size_t size);

// The frame as it is sent: filled up with zeros to whole words, and its first `hostOrderSize` bytes in wire order.
Bytes wireCopy(ByteView frame, size_t hostOrderSize);

} // namespace rized::ct
