// Writing the frames of the TCP transport, and finding them in a stream.
#include "remote/oob/framing.h"

#include <algorithm>
#include <cstring>
#include <utility>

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

bool FrameParser::drop()
{
    const size_t count = static_cast<size_t>(std::min<uint64_t>(dropping_, buffered().size()));
    begin_ += count;
    dropping_ -= count;
    return dropping_ == 0;
}

std::optional<FrameHeader> FrameParser::findHeader()
{
    if (isReceiving() || !drop())
        return std::nullopt;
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
    excess_ = header.length - unfilled_->size();
}

void FrameParser::skip(FrameHeader header)
{
    begin_ += kHeaderSize;
    dropping_ = header.length;
    drop();
}

void FrameParser::abandon()
{
    if (!unfilled_)
        return;
    dropping_ = unfilled_->size() + std::exchange(excess_, 0);
    unfilled_.reset();
    drop();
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
    dropping_ = std::exchange(excess_, 0);
    drop();
    return true;
}

} // namespace rized::oob
