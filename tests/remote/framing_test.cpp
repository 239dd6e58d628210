// Telling what the frame parser holds between the frames.
#include "remote/oob/framing.h"

#include <gtest/gtest.h>

namespace rized::test {
namespace {

void feed(oob::FrameParser& parser, ByteView bytes)
{
    const ByteSpan room = parser.room();
    ASSERT_GE(room.size(), bytes.size());
    std::copy(bytes.begin(), bytes.end(), room.begin());
    parser.added(bytes.size());
}

Bytes frameOf(uint32_t tag, size_t length)
{
    return oob::encodeFrame(tag, Bytes(length, '!'));
}

// The start of a header is kept for the rest to come; what cannot begin a frame, and what was taken, is not.
TEST(FrameParser, HoldsBytesOnlyWhileAFrameHasBegunToArrive)
{
    oob::FrameParser parser;
    EXPECT_FALSE(parser.holdsBytes());

    feed(parser, bytesOf("no marker here"));
    EXPECT_FALSE(parser.findHeader());
    EXPECT_FALSE(parser.holdsBytes()) << "bytes that cannot start a frame are dropped";

    const Bytes frame = frameOf(7, 3);
    feed(parser, ByteView{frame}.first(10));
    EXPECT_FALSE(parser.findHeader());
    EXPECT_TRUE(parser.holdsBytes()) << "part of a header";

    feed(parser, ByteView{frame}.subspan(10));
    const std::optional<oob::FrameHeader> header = parser.findHeader();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->tag, 7U);
    Bytes payload(3);
    parser.accept(*header, payload);
    EXPECT_TRUE(parser.receive());
    EXPECT_FALSE(parser.holdsBytes()) << "a frame taken whole";
}

// A skipped payload that is still arriving, even one that holds a frame, leaves nothing behind as it is dropped.
TEST(FrameParser, HoldsNoBytesOfAPayloadThatItDrops)
{
    oob::FrameParser parser;
    Bytes payload = frameOf(8, 0);
    payload.resize(100, 'x');
    const Bytes frame = oob::encodeFrame(7, payload);
    feed(parser, ByteView{frame}.first(40));
    const std::optional<oob::FrameHeader> header = parser.findHeader();
    ASSERT_TRUE(header);
    parser.skip(*header);
    EXPECT_FALSE(parser.holdsBytes());

    feed(parser, ByteView{frame}.subspan(40));
    EXPECT_FALSE(parser.findHeader()) << "the frame inside the payload";
    EXPECT_FALSE(parser.holdsBytes());
}

} // namespace
} // namespace rized::test
