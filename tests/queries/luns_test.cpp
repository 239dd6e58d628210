// The target mapping, SCSI commands and the LUN block.
#include "model/driver.h"
#include "queries/blocks.h"
#include "queries/hba_list.h"
#include "queries/luns/scsi.h"
#include "queries/other_systems.h"
#include "support/clock.h"

#include <rized/luns.h>

namespace rized::test {
namespace {

using testing::ElementsAre;

// Checks the target mapping, the SCSI commands and the LUN block against a simulated host that
// startOn loads. Each test calls the library with its own buffers and compares the status, the
// bytes and at times the journal of driver calls. lunBlock parses the answer of the attribute
// query, while Exchange owns the response and sense buffers for the commands. startOn has to run
// first, because the ports, targets and LUNs belong to the loaded host, and sim::set and
// sim::failCalls then change that host for the calls after them.
const HBA_NAME kArray = nameFrom("502a4c0000000a01");
const HBA_NAME kTapeLibrary = nameFrom("502a4c0000000b01");
const HBA_NAME kVirtualPort = nameFrom("2f00000000000001");
// A LUN is passed as eight bytes with its number in the top 16 bits, so LUN 2 is 2 << 48, which
// reads 0002000000000000 in a REPORT LUNS answer.
constexpr uint64_t kDisk = 0;
constexpr uint64_t kBigDisk = 1ULL << 48;
constexpr uint64_t kOfflineDisk = 2ULL << 48;

// These are 18 bytes, the default sense size of Exchange, so a whole sense buffer can be compared
// with them.
const Bytes kNotReady = hex("70 00 02 00000000 0a 00000000 04 00 00000000");

// The room goes through to the library as the buffer size, so a test can pass a small one to reach
// the failures.
Block lunBlock(HBA_NAME target, uint64_t lun, uint32_t room = 4096, uint32_t board = 0)
{
    return readBlock(
        [&](auto* buffer, auto* size) { return LRM_GetLunAttributes(portName(board), target, lun, buffer, size); },
        room);
}

// Buffers of exactly the sizes that a command is told.
struct Exchange {
    // Both buffers start out as 0xEE, so a byte that a command did not write can be told from one
    // that it set to 0.
    explicit Exchange(size_t responseSize, size_t senseSize = 18) : response(responseSize, 0xEE), sense(senseSize, 0xEE)
    {
    }

    // The address is whatever the command takes before its buffers: port, target and LUN, a
    // virtual port as well, or no LUN for REPORT LUNS. The buffers are not refilled between calls,
    // so a second call on the same Exchange starts with the bytes of the first.
    template <typename Command, typename... Address>
    RM_STATUS operator()(Command command, Address... address)
    {
        return command(address..., response.data(), static_cast<uint32_t>(response.size()), sense.data(),
                       static_cast<uint32_t>(sense.size()));
    }

    Bytes response;
    Bytes sense;
};

TEST(TargetMapping, ListsEveryLunOrTheRoomNeeded)
{
    startOn("default");
    HbaList<HBA_FCPTARGETMAPPING> tooShort{2};
    // With room for two of the four entries the call fails with 7, but it still sets the count to
    // 4, so a caller can allocate that many and ask again. The entries stay empty.
    EXPECT_EQ(LRM_GetFcpTargetMapping(portName(0), tooShort.get()), 7U);
    EXPECT_EQ(tooShort.count(), 4U);
    EXPECT_STREQ(tooShort[0].ScsiId.OSDeviceName, "");

    HbaList<HBA_FCPTARGETMAPPING> mapping{5};
    ASSERT_EQ(LRM_GetFcpTargetMapping(portName(0), mapping.get()), 0U);
    EXPECT_EQ(mapping.count(), 4U);
    EXPECT_STREQ(mapping[1].ScsiId.OSDeviceName, "/dev/sdc");
    EXPECT_EQ(mapping[1].FcpId.FcpLun, kBigDisk);
    EXPECT_EQ(mapping[3].ScsiId.ScsiTargetNumber, 1U);
    EXPECT_EQ(toName(mapping[3].FcpId.PortWWN), kTapeLibrary);
    EXPECT_EQ(LRM_GetFcpTargetMapping(portName(0), nullptr), 186U);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(Scsi, InquiryAndCapacity)
{
    startOn("default");
    const HBA_NAME port = portName(0);
    // One byte more than the 252 that the command needs. The last byte must keep its 0xEE, which
    // shows that the command stops at 252 even when told of more room.
    Exchange inquiry{253};
    EXPECT_EQ(inquiry(LRM_ScsiInquiry, port, kArray, kBigDisk), 0U);
    // The vendor takes the bytes 8 to 15 and the product starts at 16, so the 16 characters are
    // two fields without a gap.
    EXPECT_EQ(charsOf(inquiry.response).substr(8, 16), "SIMULATEBig disk");
    EXPECT_EQ(inquiry.response.back(), 0xEE);
    EXPECT_EQ(inquiry(LRM_ScsiInquiry, port, kArray, kOfflineDisk), 187U);
    EXPECT_EQ(inquiry.sense, kNotReady);

    Exchange capacity{16};
    EXPECT_EQ(capacity(LRM_ScsiReadCapacity, port, kArray, kDisk), 0U);
    EXPECT_EQ(capacity.response, hex("001fffff 00000200 0000000000000000"));
    EXPECT_EQ(capacity(LRM_ScsiReadCapacity, port, kArray, kBigDisk), 0U);
    // The last block 0x17fffffff does not fit into the first word, which becomes ffffffff, and the
    // eight bytes at the end carry it in full. For the small disk the first word is enough and
    // they are 0.
    EXPECT_EQ(capacity.response, hex("ffffffff 00000200 000000017fffffff"));
    // 9e with 10 is READ CAPACITY(16). Its allocation length 0x20 asks for 32 bytes, and the last
    // word repeats this as the length of the data.
    EXPECT_EQ(hex(sim::journal({"SendFcpCmd"}).at(0).value("command", "")),
              hex("00000000 00010000 00000002 9e10 0000000000000000 00000020 0000 00000020"));
    EXPECT_TRUE(nothingIsHeld());
}

TEST(Scsi, RequestsAreCheckedBeforeAnythingIsSent)
{
    startOn("default");
    const HBA_NAME port = portName(0);
    std::array<uint8_t, 256> room{};
    // The sizes here are one byte below what other tests succeed with: 252 for the inquiry, 18 for
    // the sense data and 16 for the capacity.
    EXPECT_EQ(Exchange(251)(LRM_ScsiInquiry, port, kArray, kDisk), 191U);
    EXPECT_EQ(Exchange(252, 17)(LRM_ScsiInquiry, port, kArray, kDisk), 191U);
    EXPECT_EQ(Exchange(15)(LRM_ScsiReadCapacity, port, kArray, kDisk), 191U);
    EXPECT_EQ(Exchange(3)(LRM_ScsiReportLUNs, port, kArray), 191U);
    EXPECT_EQ(Exchange(15)(LRM_VpScsiReadCapacity, port, kArray, kVirtualPort, kDisk), 191U);
    EXPECT_EQ(LRM_ScsiInquiry(port, kArray, kDisk, nullptr, 256, room.data(), 256), 186U);
    EXPECT_EQ(LRM_VpScsiReportLUNs(port, kArray, kVirtualPort, room.data(), 256, nullptr, 256), 186U);
    // The same unknown port gives 5 from the plain command and 3 from the one for virtual ports.
    EXPECT_EQ(Exchange(252)(LRM_ScsiInquiry, kUnknownPort, kArray, kDisk), 5U);
    EXPECT_EQ(Exchange(252)(LRM_VpScsiInquiry, kUnknownPort, kArray, kVirtualPort, kDisk), 3U);
    EXPECT_EQ(LRM_RescanLuns(port, kArray), 2U);
    // Without a filter this counts all calls in the journal, so the refusals above, even those for
    // an unknown port, must come before the first driver call.
    EXPECT_EQ(sim::countCalls(), 0U);
}

TEST(Scsi, ReportLunsGivesTheLengthWhenTheListDoesNotFit)
{
    startOn("default");
    // An 8-byte header and three LUNs of 8 bytes each make 32. The length in the header, 0x18 or
    // 24, leaves out the header itself.
    Exchange whole{32};
    EXPECT_EQ(whole(LRM_ScsiReportLUNs, portName(0), kArray), 0U);
    EXPECT_EQ(whole.response, hex("00000018 00000000 0000000000000000 0001000000000000 0002000000000000"));
    Exchange tooShort{6};
    EXPECT_EQ(tooShort(LRM_ScsiReportLUNs, portName(0), kArray), 0U);
    // Four bytes of length are written and the other two keep their filler. The status is still 0,
    // so a caller has to compare the length with its room.
    EXPECT_EQ(tooShort.response, hex("00000018 eeee"));

    // 2048 LUNs of 8 bytes are a list of 16384 bytes. That ends in status 1 and not in a success
    // with the length.
    sim::set("host", "/fabrics/main/ports/0/luns", std::vector<Json>(2048, {{"number", 0}}));
    EXPECT_EQ(whole(LRM_ScsiReportLUNs, portName(0), kArray), 1U);
}

TEST(Scsi, ATargetCannotLieAboutItsSenseLength)
{
    startOn("default");
    // 256 hex digits are 128 bytes of 0x77, while the length claims 4294967295. The copy has to
    // stop at the smaller of the real data and the caller's room: 20 bytes for a room of 20, 128
    // for a room of 255.
    const Json lie{{"sense", std::string(256, '7')}, {"senseLength", 0xFFFFFFFF}};
    sim::failCalls({"SendFcpCmd"}, {.status = 0, .times = 2, .reply = lie});
    for (const size_t room : {20, 255}) {
        Exchange exchange{16, room};
        EXPECT_EQ(GetExtScsiReadCapacity({portName(0), kArray, kBigDisk}, {exchange.response, exchange.sense}), 187U);
        EXPECT_EQ(std::ranges::count(exchange.sense, 0x77), std::min<size_t>(room, 128));
    }
}

TEST(Scsi, ThroughAVirtualPort)
{
    startOn("default");
    sim::set("board/1", "/vports", Json::array({{{"wwpn", "2f00000000000001"}}}));
    const HBA_NAME port = portName(1);

    Exchange inquiry{252};
    EXPECT_EQ(inquiry(LRM_VpScsiInquiry, port, kArray, kVirtualPort, kBigDisk), 0U);
    EXPECT_EQ(charsOf(inquiry.response).substr(16, 8), "Big disk");
    // Target and virtual port are swapped here. Both are plain port names, so the compiler cannot
    // notice a wrong order.
    EXPECT_EQ(inquiry(LRM_VpScsiInquiry, port, kVirtualPort, kArray, kBigDisk), 1U);
    EXPECT_EQ(Exchange(32)(LRM_VpScsiReportLUNs, port, kArray, kVirtualPort), 0U);
    // The plain REPORT LUNS takes a buffer of 6 bytes, but through a virtual port one byte less
    // than the whole list is refused.
    EXPECT_EQ(Exchange(31)(LRM_VpScsiReportLUNs, port, kArray, kVirtualPort), 191U);

    Exchange capacity{16};
    const sim::Match readCapacity{"NQD_SendReadCapacityByWWN"};
    // Sense key 6 is a unit attention, which a device reports once after a change. The command is
    // sent again, and the caller sees just the second answer.
    sim::failCalls(readCapacity, {.status = 0, .reply = {{"sense", "700006"}}});
    // Bit 62 selects the flat addressing method in the top two bits. The LUN number below it is
    // still 1, so this reaches the same disk.
    EXPECT_EQ(capacity(LRM_VpScsiReadCapacity, port, kArray, kVirtualPort, kBigDisk | 1ULL << 62), 0U)
        << "at the second try";
    // This path fills the first eight bytes only. A disk too big for them shows ffffffff, and the
    // 64-bit part stays untouched.
    EXPECT_EQ(capacity.response, hex("ffffffff 00000200 eeeeeeeeeeeeeeee"));
    EXPECT_EQ(capacity(LRM_VpScsiReadCapacity, port, kArray, kVirtualPort, kOfflineDisk), 187U);
    EXPECT_EQ(capacity.sense, kNotReady);
    sim::failCalls(readCapacity, {.status = 0});
    EXPECT_EQ(capacity(LRM_VpScsiReadCapacity, port, kArray, kVirtualPort, kDisk), 1U) << "no data";
    sim::failCalls(readCapacity, {.status = 42});
    EXPECT_EQ(capacity(LRM_VpScsiReadCapacity, port, kArray, kVirtualPort, kDisk), 42U);
}

TEST(LunBlock, HasWhatTheLunAnswers)
{
    startOn("default");
    const Block disk = lunBlock(kArray, kDisk);
    EXPECT_THAT(disk.codes, ElementsAre(0x601, 0x603, 0x602, 0x604, 0x605));
    EXPECT_EQ(disk.bytes(0x601).size(), 255U);
    EXPECT_EQ(disk.text(0x603), "/dev/sdb");
    EXPECT_EQ(disk.number(0x604), 512U);
    // The value is the address of the last block, 0x1fffff, and not the number of blocks, which is
    // one more.
    EXPECT_EQ(disk.number(0x605), 2097151U);
    EXPECT_EQ(lunBlock(kArray, kBigDisk).number(0x605), 0x17FFFFFFFU);
    EXPECT_THAT(lunBlock(kTapeLibrary, kDisk).codes, ElementsAre(0x601, 0x603));

    // Both ways of reading the capacity fail, and the record 0x605 is left out while the others
    // stay.
    sim::failCalls({"HBA_SendReadCapacity"});
    sim::failCalls({"SendFcpCmd"});
    EXPECT_THAT(lunBlock(kArray, kBigDisk).codes, ElementsAre(0x601, 0x603, 0x602, 0x604)) << "its size is not known";
    EXPECT_EQ(fileText(sim::kScriptLog), "");

    // A LUN that does not answer keeps its device name, which comes from the mapping, and makes
    // the library run the scan script. The log was still empty before this call.
    EXPECT_THAT(lunBlock(kArray, kOfflineDisk).codes, ElementsAre(0x603));
    EXPECT_EQ(fileText(sim::kScriptLog), "lun_scan all\n");
    // The count word, a 4-byte record header and the 255 bytes of 0x601 need 263, so 262 is one
    // short for the first record. With 298 it fits, but a later one does not.
    for (const uint32_t room : {262, 298})
        EXPECT_EQ(lunBlock(kArray, kDisk, room).status, 1U);
    EXPECT_EQ(lunBlock(kUnknownPort, kDisk, 3).status, 1U) << "no room even for the count of an empty block";
    EXPECT_TRUE(nothingIsHeld());
}

TEST(LunBlock, ReadsTheMappingOnlyWhenItMust)
{
    startOn("default");
    const auto readsFor = [](uint64_t lun, uint32_t board) {
        // The journal is cleared first, so the result counts the reads of this one query.
        sim::clearJournal();
        lunBlock(kArray, lun, 4096, board);
        return sim::countCalls({"HBA_GetFcpTargetMapping"});
    };
    EXPECT_EQ(readsFor(kDisk, 0), 1U);
    // The mapping read for the first LUN also serves the second one on the same board. After 301
    // seconds it is read again, and board 1 needs a read of its own.
    EXPECT_EQ(readsFor(kBigDisk, 0), 0U);
    advanceClock(301s);
    EXPECT_EQ(readsFor(kDisk, 0), 1U);
    EXPECT_EQ(readsFor(kDisk, 1), 1U);

    Json luns;
    for (int number = 0; number < 40; ++number)
        luns.push_back({{"number", number}, {"device", "/dev/new" + std::to_string(number)}});
    sim::set("host", "/fabrics/main/ports/0/luns", luns);
    EXPECT_EQ(readsFor(39ULL << 48, 1), 2U) << "a miss, and more than the first read has room for";
    EXPECT_EQ(lunBlock(kArray, 39ULL << 48, 4096, 1).text(0x603), "/dev/new39");

    pretendDriverType(4);
    EXPECT_EQ(readsFor(kDisk, 0), 0U) << "this driver's mapping has no names";
}

} // namespace
} // namespace rized::test
