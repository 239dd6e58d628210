// The frames of the TCP transport: a marker, a version, the payload length and a tag, then the payload.
#pragma once

#include "base/bytes.h"

#include <array>
#include <optional>

namespace rized::oob {

struct FrameHeader {
    uint32_t length = 0;
    uint32_t tag = 0; // a response repeats the tag of its request
};

Bytes encodeFrame(uint32_t tag, ByteView payload);

// Finds frames in a byte stream. What cannot be the start of a frame is dropped, which is also how the stream is picked
// up again after a payload that nobody wanted.
class FrameParser {
public:
    static constexpr size_t kCapacity = 9216;

    // Where the next received bytes go. It is empty while the buffer is full.
    ByteSpan room();
    void added(size_t count) { end_ += count; }
    bool isFull() const { return buffered().size() == kCapacity; }

    // The next header, when no payload is being received. It stays in the buffer until one of the three calls below.
    std::optional<FrameHeader> findHeader();
    // The payload is to be stored in `destination`, or as much of it as fits.
    void accept(FrameHeader header, ByteSpan destination);
    // Drops the frame, as far as it has arrived.
    void skip(FrameHeader header);
    void clear() { begin_ = end_; }

    bool isReceiving() const { return unfilled_.has_value(); }
    // Stores the payload bytes that have arrived. True when they were the last.
    bool receive();
    // Forgets the destination of a payload that is no longer wanted.
    void abandon() { unfilled_.reset(); }

private:
    ByteView buffered() const { return ByteView{buffer_}.subspan(begin_, end_ - begin_); }

    std::array<uint8_t, kCapacity> buffer_{};
    size_t begin_ = 0;
    size_t end_ = 0;
    std::optional<ByteSpan> unfilled_;
};

} // namespace rized::oob
