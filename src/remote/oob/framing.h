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

// Finds frames in a byte stream. What cannot be the start of a frame is dropped. A payload that nobody keeps is dropped
// by its length, as it arrives, and never searched: a peer's payload may hold bytes that look like a frame.
class FrameParser {
public:
    static constexpr size_t kCapacity = 9216;

    // Where the next received bytes go. It is empty while the buffer is full.
    ByteSpan room();
    void added(size_t count) { end_ += count; }
    bool isFull() const { return buffered().size() == kCapacity; }
    // Received bytes wait in the buffer: after findHeader(), the start of a frame whose header has not come whole.
    bool holdsBytes() const { return !buffered().empty(); }
    // Whether the rest of a payload that nobody keeps is still to come.
    bool isDropping() const { return dropping_ > 0; }

    // The next header, when no payload is being received or dropped. It stays in the buffer until one of the three
    // calls below.
    std::optional<FrameHeader> findHeader();
    // The payload is to be stored in `destination`, or as much of it as fits; the rest is dropped.
    void accept(FrameHeader header, ByteSpan destination);
    // Drops the frame, also the part of it that is still to come.
    void skip(FrameHeader header);
    // Drops what is buffered, and starts looking for a header afresh in what comes next.
    void clear()
    {
        begin_ = end_;
        dropping_ = 0;
    }

    bool isReceiving() const { return unfilled_.has_value(); }
    // Stores the payload bytes that have arrived. True when they were the last to be stored.
    bool receive();
    // Drops the rest of the payload being received, which is no longer wanted.
    void abandon();

private:
    ByteView buffered() const { return ByteView{buffer_}.subspan(begin_, end_ - begin_); }
    // Drops what has arrived of the bytes still to be dropped. True when none are left.
    bool drop();

    std::array<uint8_t, kCapacity> buffer_{};
    size_t begin_ = 0;
    size_t end_ = 0;
    std::optional<ByteSpan> unfilled_;
    uint64_t excess_ = 0;   // of the payload being received, what does not fit its destination
    uint64_t dropping_ = 0; // payload bytes still to come that nobody keeps
};

} // namespace rized::oob
