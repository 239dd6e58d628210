// Writing the frames of the TCP transport, and finding them in a stream.
#include "remote/oob/framing.h"

#include <algorithm>
#include <cstring>

namespace rized::oob {
namespace {

constexpr std::string_view kMarker = "!!!TVNOBSTART!!!";
constexpr uint32_t kVersion = 0x00010000; // ignored on receipt
constexpr size_t kLengthOffset = 20;
constexpr size_t kTagOffset = 24;
constexpr size_t kHeaderSize = 28;

} // namespace

Bytes encodeFrame(uint32_t tag, ByteView payload)
{
    Bytes frame(kHeaderSize + payload.size());
    ByteWriter writer{frame, ByteOrder::Big};
    writer.bytes(bytesOf(kMarker));
    writer.u32(kVersion);
    writer.u32(static_cast<uint32_t>(payload.size()));
    writer.u32(tag);
    writer.bytes(payload);
    return frame;
}

ByteSpan FrameParser::room()
{
    const ByteView kept = buffered();
    std::memmove(buffer_.data(), kept.data(), kept.size());
    begin_ = 0;
    end_ = kept.size();
    return ByteSpan{buffer_}.subspan(end_);
}

std::optional<FrameHeader> FrameParser::findHeader()
{
    for (; begin_ < end_; ++begin_) {
        const ByteView rest = buffered();
        if (charsOf(rest).front() != kMarker.front())
            continue;
        if (rest.size() < kHeaderSize)
            break;
        if (charsOf(rest).starts_with(kMarker)) {
            const ByteReader header{rest, ByteOrder::Big};
            return FrameHeader{.length = header.u32At(kLengthOffset), .tag = header.u32At(kTagOffset)};
        }
    }
    return std::nullopt;
}

void FrameParser::accept(FrameHeader header, ByteSpan destination)
{
    begin_ += kHeaderSize;
    unfilled_ = destination.first(std::min<size_t>(header.length, destination.size()));
}

void FrameParser::skip(FrameHeader header)
{
    begin_ += std::min(kHeaderSize + header.length, buffered().size());
}

bool FrameParser::receive()
{
    if (!unfilled_)
        return false;
    const size_t stored = copyBytes(*unfilled_, buffered());
    begin_ += stored;
    unfilled_ = unfilled_->subspan(stored);
    if (!unfilled_->empty())
        return false;
    unfilled_.reset();
    return true;
}

} // namespace rized::oob
