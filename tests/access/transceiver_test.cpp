// Reading and decoding the transceiver's pages.
#include "access/transceiver.h"
#include "support/host.h"

namespace rized::test {
namespace {

// Both pages are filled with this before a read, so a byte that still holds it was not delivered.
// Zeros would not show that, since a page can hold zeros itself.
constexpr uint8_t kUntouched = 0xEE;

// The constructor makes the call, so each Reading is a fresh read of the simulator as it stands at
// that moment.
struct Reading {
    explicit Reading(uint32_t board)
    {
        a0.fill(kUntouched);
        a2.fill(kUntouched);
        status = BFS_ReadLmsd(board, a0, a2, info);
    }

    std::array<uint8_t, 256> a0{};
    std::array<uint8_t, 256> a2{};
    LmsdInfo info{};
    RM_STATUS status;
};

uint16_t hostNumber(ByteView page, size_t offset)
{
    return ByteReader{page, ByteOrder::Host}.u16At(offset);
}

void expectTheUsualModule(const Reading& reading)
{
    // This leaves only the helper when it fails; the calling test goes on.
    ASSERT_EQ(reading.status, 0U);
    const LmsdInfo& info = reading.info;
    EXPECT_TRUE(info.A0Valid == 1 && info.DiagnosticsValid == 1 && info.VendorValid == 1);
    EXPECT_EQ(info.Connector, 7);
    EXPECT_EQ(info.Wavelength, 850);
    EXPECT_FLOAT_EQ(info.Temperature, 35.5F);
    EXPECT_FLOAT_EQ(info.Vcc, 3.3F);
    EXPECT_FLOAT_EQ(info.TxBiasCurrent, 7.0F);
    EXPECT_FLOAT_EQ(info.RxPower, 0.4F);
    EXPECT_STREQ(info.VendorName, "LUMERA OPTICS   ");
    EXPECT_THAT(info.VendorOui, testing::ElementsAre(0x0C, 0x7A, 0x60));
    EXPECT_STREQ(info.DateCode, "260314  ");

    EXPECT_EQ(charsOf(reading.a0).substr(40, 8), "LO-8G-SW");
    EXPECT_EQ(hostNumber(reading.a0, 60), 850);
    EXPECT_EQ(hostNumber(reading.a2, 38), 0x009E);
    // The raw 4000 is the 0.4 of RxPower above: tenths of a microwatt against milliwatts.
    EXPECT_EQ(hostNumber(reading.a2, 104), 4000);
}

TEST(Transceiver, FibreChannelSourcesGiveTheSamePages)
{
    startOn("default");
    expectTheUsualModule(Reading{0});
    expectTheUsualModule(Reading{2});
}

TEST(Transceiver, AConvergedFunctionDeliversHalfOfEachPage)
{
    startOn("default");
    const Reading reading{4};
    // The shared check fits a half page too, because the highest offset it looks at is 104.
    expectTheUsualModule(reading);
    EXPECT_THAT(std::span{reading.a0}.subspan(128), testing::Each(kUntouched));
    EXPECT_THAT(std::span{reading.a2}.subspan(128), testing::Each(kUntouched));
}

TEST(Transceiver, AGorvikPortIsReadThroughItsAsic)
{
    startOn(adapters({"gorvik"}));
    expectTheUsualModule(Reading{0});
}

TEST(Transceiver, APageThatIsNoiseOrUnreadIsLeftOut)
{
    startOn(adapters({"orvela", "brisko"}));
    // The temperature is signed, in 1/256 degree: 0xFF00 is -256, hence -1.0.
    sim::patch("board/0", {{"transceiver", {{"vendor", "BELL\a"}, {"temperature", 0xFF00}}}});
    EXPECT_EQ(Reading{0}.info.A0Valid, 1);
    EXPECT_FLOAT_EQ(Reading{0}.info.Temperature, -1.0F);

    // The vendor's "\a" is still there and was accepted alone. With a second one in the revision
    // the whole page is dropped, vendor included, while the diagnostics from A2 stand.
    sim::set("board/0", "/transceiver/revision", "\a");
    const Reading noisy{0};
    EXPECT_TRUE(noisy.info.A0Valid == 0 && noisy.info.VendorValid == 0 && noisy.info.DiagnosticsValid == 1);
    EXPECT_THAT(noisy.a0, testing::Each(kUntouched));

    // Page A0 comes short, and page A2 has sixteen times "V" for a vendor.
    std::string a2(256, '0');
    // The 256 digits are 128 zero bytes, so the vendor starts at byte 128 of A2.
    for (int i = 0; i < 16; ++i)
        a2 += "56";
    sim::set("board/2", "/transceiver/a2", a2);
    // The call itself succeeds, one byte short of the 256.
    sim::failCalls({"NQD_IssueDumpMBox"}, {.status = 0, .reply = {{"length", 255}}});
    const Reading half{2};
    EXPECT_TRUE(half.info.A0Valid == 0 && half.info.VendorValid == 1 && half.info.DiagnosticsValid == 0);
    EXPECT_STREQ(half.info.VendorName, "VVVVVVVVVVVVVVVV");

    sim::set("board/0", "/transceiver", nullptr);
    EXPECT_EQ(Reading{0}.status, 1U);
}

} // namespace
} // namespace rized::test
