// A port's transceiver and product data, and switching it on and off.
#include "support/files.h"
#include "support/host.h"
#include "support/tree.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

using testing::HasSubstr;

// Takes a bare kind name as well as an object with settings, since either converts to Json.
void startWith(const Json& adapter)
{
    startOn({{"adapters", adapters({adapter})}, {"daemons", {"quna2d"}}});
}

// One kind for each way to the data.
class PortData : public testing::TestWithParam<const char*> {};
// The tests below written with TEST_P run once for each of these four kinds and must give the same
// result for all.
INSTANTIATE_TEST_SUITE_P(Kinds, PortData, testing::Values("orvela", "gorvik", "brisko", "nerith"));

TEST_P(PortData, TransceiverIsDecoded)
{
    startWith(GetParam());
    SffData data{};
    // In, the room in bytes; out, the bytes used. More room than the 948 needed is accepted.
    uint32_t size = 1000;
    ASSERT_EQ(LRM_GetSffData(portName(1), &data, &size), 0U);
    EXPECT_EQ(size, 948U);
    EXPECT_EQ(data.version, 1U);
    EXPECT_THAT(data.info.VendorName, testing::StartsWith("LUMERA OPTICS"));
    EXPECT_EQ(data.info.Wavelength, 850);
    EXPECT_FLOAT_EQ(data.info.Temperature, 35.5F);
}

TEST_P(PortData, VpdIsAKeywordList)
{
    startWith(GetParam());
    Bytes buffer(RM_VPD_BUFFER_SIZE);
    uint32_t length = RM_VPD_BUFFER_SIZE;
    ASSERT_EQ(LRM_GetVPDV2(portName(0), 2, buffer.data(), &length), 0U);
    // A keyword is two letters, a length byte and the text: 0x0A is 10, the length of
    // "TP-4410-02".
    EXPECT_THAT(std::string{charsOf(buffer)}, HasSubstr("PN\x0ATP-4410-02"));
}

TEST_P(PortData, FruDataNeedsItsRoomAndTakesMore)
{
    // As hex digits, 84 zero bytes and then the 12 bytes 01 to 0c, which the test finds again in
    // the serial number field.
    startWith({{"kind", GetParam()}, {"fru", std::string(2 * 84, '0') + "0102030405060708090a0b0c"}});
    Bytes buffer(2000, 0xEE);
    uint32_t length = 300;
    // The result takes 256 bytes, yet room for 300 is refused, so the size needed cannot be told
    // from the size returned. The 0xEE filling shows that nothing is written past the room.
    EXPECT_NE(LRM_GetVPDV2(portName(1), RM_VPD_KIND_FRU, buffer.data(), &length), 0U);
    EXPECT_TRUE(allBytesAre(ByteView{buffer}.subspan(300), 0xEE));

    // Holds the room on entry and the size on return, so it is set again before another call.
    length = 2000;
    ASSERT_EQ(LRM_GetVPDV2(portName(1), RM_VPD_KIND_FRU, buffer.data(), &length), 0U);
    EXPECT_EQ(length, 256U);
    // The length byte 0x80 is 128, and with the 3 bytes before the text this field ends at 131,
    // where the serial number starts.
    EXPECT_EQ(charsOf(buffer).substr(0, 9), "PA\x80Tavrin");
    // "SN", a length of 12, and the 12 bytes with their halves swapped: 07 to 0c come before 01 to
    // 06.
    EXPECT_EQ(Bytes(&buffer[131], &buffer[146]), hex("534e0c 0708090a0b0c 010203040506"));
    // 0x24 is 36, and the text starts at 220, so this last field ends exactly at 256.
    EXPECT_EQ(charsOf(buffer).substr(217, 3), "FW\x24");

    EXPECT_EQ(LRM_GetVPDV2(kUnknownPort, RM_VPD_KIND_FRU, buffer.data(), &length), 190U);
    EXPECT_EQ(LRM_GetVPDV2(portName(1), RM_VPD_KIND_FRU, nullptr, &length), 4U);
}

TEST(FruData, ASecondAsicHasItsOwnFirmwareField)
{
    // Both adapters carry the same serial number, which makes them two halves of one card. Ports 0
    // and 2 are the first of each half, and just the second half names itself in its firmware
    // text, the 36 characters from 220.
    const Json half{{"kind", "brisko"}, {"serialNumber", "TWIN01"}};
    startOn(adapters({half, half}));
    for (const uint32_t board : {0, 2}) {
        Bytes buffer(RM_VPD_BUFFER_SIZE);
        uint32_t length = RM_VPD_BUFFER_SIZE;
        ASSERT_EQ(LRM_GetVPDV2(portName(board), RM_VPD_KIND_FRU, buffer.data(), &length), 0U);
        EXPECT_EQ(charsOf(buffer).substr(220, 36).find("(second ASIC)") != std::string::npos, board == 2);
    }
}

TEST(TransceiverData, FailuresStayWithinTheRoom)
{
    startWith("gorvik");
    SffData data{};
    // Too small even for the version, which stays 0. With 947, one byte short, the version is
    // written although the call fails, so a caller must go by the status.
    uint32_t size = 3;
    EXPECT_EQ(LRM_GetSffData(portName(0), &data, &size), 29U);
    EXPECT_EQ(data.version, 0U);
    size = 947;
    EXPECT_EQ(LRM_GetSffData(portName(0), &data, &size), 29U);
    EXPECT_EQ(data.version, 1U);
    size = 948;
    EXPECT_EQ(LRM_GetSffData(kUnknownPort, &data, &size), 3U);
    // The transceiver of this kind is read through this call. Its failure gives status 1 and also
    // sets the size to 0.
    sim::failCalls({"NQD_SendPelkoCommand"});
    EXPECT_EQ(LRM_GetSffData(portName(0), &data, &size), 1U);
    EXPECT_EQ(size, 0U);
}

// The status and the result.
using Outcome = std::pair<RM_STATUS, int>;

Outcome setEnabled(HBA_NAME port, uint8_t enable)
{
    // Not a result any test expects, so a call that leaves it unwritten is noticed. Refused calls,
    // too, must let go of all they hold.
    uint8_t result = 99;
    const RM_STATUS status = LRM_SetPortEnabled(port, enable, &result);
    EXPECT_TRUE(nothingIsHeld());
    return {status, result};
}

Json linkOf(uint32_t board)
{
    // The link is copied under the lock, so the caller can look at it after the lock is gone.
    const sim::StateLock lock;
    return sim::board(board).at("link");
}

// A result of 0 means the port already was as asked. Switching off gives 5 and switching back on
// gives 1; a value other than 0, such as 7, counts as on.
TEST(PortSwitching, AFibreChannelLinkIsHeldDownAndComesBack)
{
    startWith({{"kind", "brisko"}, {"bootConfig", 0}});
    const HBA_NAME port = portName(1);
    EXPECT_EQ(setEnabled(port, 1), Outcome(0, 0));
    EXPECT_EQ(setEnabled(port, 0), Outcome(0, 5));
    EXPECT_EQ(linkOf(1).at("heldDown"), true);
    EXPECT_EQ(setEnabled(port, 0), Outcome(0, 0));
    EXPECT_EQ(setEnabled(port, 7), Outcome(0, 1));
    EXPECT_EQ(linkOf(1).at("heldDown"), false);
}

TEST(PortSwitching, ALinkThatIsStillUpNeedsNoReset)
{
    startWith({{"kind", "brisko"}, {"link", {{"persistDown", true}}}});
    {
        // The setting says down while the link itself is up. The block ends the lock before the
        // library is called.
        const sim::StateLock lock;
        sim::editBoard(0)["link"]["heldDown"] = false;
    }
    // Clearing the setting is enough here, so the adapter is not reset and its other traffic goes
    // on.
    EXPECT_EQ(setEnabled(portName(0), 1), Outcome(0, 1));
    EXPECT_EQ(linkOf(0).at("persistDown"), false);
    EXPECT_EQ(sim::countCalls({"NQD_ResetAdapter"}), 0U);
}

TEST(PortSwitching, RefusalsChangeNothing)
{
    startOn(adapters({"brisko", {{"kind", "brisko"}, {"bootConfig", 0}}}));
    EXPECT_EQ(setEnabled(portName(0), 0), Outcome(221, 0));
    // Pairs of what the driver answers and the status the caller gets: 2 and 3 pass through, 4
    // becomes 109 and 9 becomes 12.
    for (const auto& [result, status] : {std::pair{2, 2U}, {3, 3U}, {4, 109U}, {9, 12U}}) {
        sim::failCalls({"NQD_SetPersistLinkDown"}, {.status = result});
        EXPECT_EQ(setEnabled(portName(2), 0), Outcome(status, 0));
    }

    // The driver is asked last, just before the write.
    sim::clearJournal();
    sim::failCalls({"NQD_SetPersistLinkDown"});
    setEnabled(portName(2), 0);
    // The attempt before this one served to count the driver queries. If it made n of them, the
    // n-th now fails, which is the last before the write, and the call ends with 12.
    sim::failCalls({"NQD_GetDrvInfo"}, {.nth = static_cast<unsigned>(sim::countCalls({"NQD_GetDrvInfo"}))});
    EXPECT_EQ(setEnabled(portName(2), 0), Outcome(12, 0));
    EXPECT_EQ(linkOf(0).at("persistDown"), false);
    EXPECT_EQ(linkOf(2).at("persistDown"), false);
}

// Here switching off gives 1, not the 5 of a Fibre Channel link, and the change is the port's
// state in the tree. Repeating a state gives 0, and 2 counts as on.
TEST(PortSwitching, AConvergedPortIsSwitchedInTheTree)
{
    startWith({{"kind", "nerith"}, {"ports", 0}});
    const HBA_NAME nic = functionName(kNic);
    EXPECT_EQ(setEnabled(nic, 1), Outcome(0, 0));
    EXPECT_EQ(setEnabled(nic, 0), Outcome(0, 1));
    EXPECT_EQ(treeValue(kTreePort + "/PortState"), "Disabled");
    EXPECT_EQ(setEnabled(nic, 0), Outcome(0, 0));
    EXPECT_EQ(setEnabled(nic, 2), Outcome(0, 1));
    EXPECT_EQ(treeValue(kTreePort + "/PortState"), "Enabled");
}

} // namespace
} // namespace rized::test
