// The simulated boards, driven through the stand-in for the adapter access library alone.
#include "core/encoding.h"
#include "core/host_file.h"
#include "core/locations.h"
#include "model/load_lists.h"
#include "model/object_store.h"
#include "model/regions.h"
#include "platform/mailbox.h"
#include "platform/nqd.h"
#include "support/files.h"
#include "support/host.h"

#include <filesystem>

namespace rized::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Drives the simulated boards with mailbox commands and checks the replies, the PCI space, the
// sysfs files and the flash regions that result. A board test installs a host first, fills a block
// by word or byte offset, passes it on, mostly through send(), and finds the reply in the same
// block. The order of steps matters, because going off line, wiping a sector or rebooting decides
// what the next call may do or report. The first test needs no host: it pins down the block layout
// that the others build on.
constexpr size_t kNamesOffset = 20;
// Sixteen bytes: the port name that runningName() reports once they are in force, then a second
// name of eight bytes.
const char* const kNewNames = "2001020304050607 200a0b0c0d0e0f10";

// The block's size picks the entry point: a MailboxCommand goes through IssueMbox, a larger block
// such as MailboxCommand4 through the call with retries.
template <size_t Size>
uint32_t send(uint32_t board, MailboxBlock<Size>& block)
{
    return Size == MailboxCommand::kSize ? IssueMbox(board, block.data(), 32, 32)
                                         : NQD_IssueMboxWithRetryV2(board, block.data(), 64, 1, 100);
}

std::string runningName(uint32_t board)
{
    NqdDriverInfo info{.drvInfoVer = NQD_DRIVER_INFO_V2};
    EXPECT_EQ(NQD_GetDrvInfo(board, &info), NQD_OK);
    return sim::toHex(info.wwpn);
}

TEST(MailboxBlock, CountsNumbersFromTheTopOfAWordAndStringsInMemory)
{
    MailboxCommand block{0x17};
    block.setStatus(0xFFF7);
    block.setFlags(2);
    block.setHalf(10, 0x1040);
    block.setByte(8, 0xAB);
    block.setBytes(20, hex("0102030405"));

    // Word 0 is the status FFF7, the command 17 and the flags 02. In word 2, byte 8 is the top
    // byte and the half at 10 the low half, hence AB, 00 and 1040.
    EXPECT_THAT(block.words(0, 3), ElementsAre(0xFFF71702, 0, 0xAB001040));
    EXPECT_EQ(block.half(8), 0xAB00);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(block.data())[21], 2);
    // Seven bytes from 250 would end at 257, and a half word may not start at an odd offset.
    EXPECT_THROW(block.bytes(250, 7), std::out_of_range);
    EXPECT_THROW(block.half(9), std::out_of_range);
}

TEST(SimulatedBoards, EveryKindStartsAndTellsItsChip)
{
    for (const auto& file : std::filesystem::directory_iterator{sim::sourcePath("sim/adapters")}) {
        const std::string kind = file.path().stem();
        if (!sim::describeHost(adapters({kind})).at("adapters").at(0).contains("model"))
            continue; // only there to be extended
        SCOPED_TRACE(kind);
        sim::installHost(adapters({kind}));
        // A host without boards has no board 0 to ask.
        if (sim::get("host", "/boardCount") == 0)
            continue;

        MailboxCommand block{MBX_READ_REV};
        EXPECT_EQ(send(0, block), NQD_OK);
        // The chip's number is the 16 bits from bit 12 up: 0x12345678 would give 0x2345.
        EXPECT_EQ(block.word(2) >> 12 & 0xFFFF, sim::numberOf(sim::get("board/0", "/jedec")));
        EXPECT_EQ(send(0xFFFFFFFF, block), NQD_ERROR);
    }
}

TEST(SimulatedBoards, PciSpaceMakesSenseToLspci)
{
    sim::installHost(adapters({"blade"}));
    // The full 4096 bytes take in the extended space from 256 up, where Advanced Error Reporting
    // and Power Budgeting have their capabilities.
    Bytes space(4096);
    ASSERT_EQ(NQD_ReadPciCfg(1, space.data(), 0, 4096), NQD_OK);

    // lspci reads the layout of its own hexadecimal dumps: a heading with the slot, then lines of
    // an offset and 16 bytes.
    std::string dump = "03:00.1 board";
    for (size_t at = 0; at < space.size(); ++at)
        dump += (at % 16 == 0 ? sim::format("\n%02zx:", at) : "") + sim::format(" %02x", space[at]);
    putFile("space", dump + "\n");

    const std::string report = shell("lspci -F space -n -vv 2>/dev/null");
    for (const char* line : {"0c04: 7a5e:8330 (rev 03)", "Subsystem: 7a5e:c101", "Speed 5GT/s, Width x8", "MSI-X",
                             "Advanced Error Reporting", "Power Budgeting"})
        EXPECT_THAT(report, HasSubstr(line));
}

TEST(SimulatedBoards, VolatileNamesRunFromAWarmRebootToAColdOne)
{
    sim::installHost(adapters({"orvela"}));
    MailboxCommand block{MBX_WRITE_VOLATILE};
    block.setBytes(kNamesOffset, hex(kNewNames));
    EXPECT_EQ(send(0, block), NQD_MBOX_ERROR) << "the board is on line";
    // From on line this step is refused with DDI_ONDI, so the test goes through DDI_OFFDI first.
    EXPECT_EQ(NQD_SetDumpEnv(0, DDI_INITFFDI), DDI_ONDI);

    NQD_SetDumpEnv(0, DDI_OFFDI);
    NQD_SetDumpEnv(0, DDI_INITFFDI);
    ASSERT_EQ(send(0, block), NQD_OK);
    // The accepted write leaves the running name alone until the warm reboot.
    EXPECT_EQ(runningName(0), "100000007e000100");

    sim::reboot(sim::Reboot::Warm);
    EXPECT_EQ(runningName(0), "2001020304050607");
    EXPECT_EQ(fileText("/sys/bus/pci/drivers/tvfc/0000:03:00.0/host0/fc_host/host0/port_name"), "0x2001020304050607\n");
    sim::reboot(sim::Reboot::Cold);
    EXPECT_EQ(runningName(0), "100000007e000100");
}

TEST(SimulatedBoards, AJxi4BlockCarriesNamesWithTheirGroupsReversed)
{
    sim::installHost(adapters({"brisko"}));
    MailboxCommand4 block{MBX_WRITE_NV};
    // Each group of the names has its four bytes reversed, so 20010203 is sent as 03020120. The
    // last group is stored just as it is sent.
    block.setBytes(kNamesOffset, hex("03020120 07060504 0c0b0a20 100f0e0d 000000ef"));
    ASSERT_EQ(send(0, block), NQD_OK);

    EXPECT_EQ(sim::region(0, sim::kNvParametersRegion), hex(std::string{kNewNames} + "000000ef"));
    sim::reboot(sim::Reboot::Cold);
    EXPECT_EQ(runningName(0), "2001020304050607");
}

TEST(SimulatedBoards, AMissingRegionIsWrittenOnlyAfterItsSectorIsWiped)
{
    sim::installHost(adapters({{{"kind", "orvela"}, {"regions", {{"9", "missing"}}}}}));
    MailboxCommand write{MBX_UPDATE_CFG};
    // The low half of word 2 names region 9, and word 4 gives the length of the data at offset 20.
    write.setWords(1, sim::Words{kUpdateWrite, 4 << 16 | 9, 0, 4});
    write.setBytes(20, hex("45585442"));
    EXPECT_EQ(send(0, write), NQD_MBOX_ERROR);
    EXPECT_EQ(write.word(3), 0xFFFFFFF5);

    MailboxCommand wipe{MBX_LOAD_FLASH};
    wipe.setWords(1, sim::Words{kFlashLoadGuard << 8 | 0x2A, 0x79000, 4, 20});
    EXPECT_EQ(send(0, wipe), NQD_MBOX_ERROR) << "that is the address in the other flash layout";
    // Only the address changes for the second try.
    wipe.setWord(2, 0x1E9000);
    ASSERT_EQ(send(0, wipe), NQD_OK);

    Bytes read(8);
    // Goes in as the room in the buffer and comes back as the bytes read: 4 of the 8, so the rest
    // of `read` stays zero.
    uint32_t length = 8;
    // The wipe makes the region writable but puts nothing in it, so reading still fails.
    EXPECT_EQ(NQD_IssueDumpMBox(0, kDumpRegion, 0, 9, 0, read.data(), &length), NQD_DUMP_NOT_INITIALIZED);
    ASSERT_EQ(send(0, write), NQD_OK);
    ASSERT_EQ(NQD_IssueDumpMBox(0, kDumpRegion, 0, 9, 0, read.data(), &length), NQD_OK);
    EXPECT_EQ(length, 4U);
    EXPECT_EQ(read, hex("45585442 00000000"));
}

TEST(SimulatedBoards, AFaultFailsAMailboxOrFalsifiesItsReply)
{
    sim::installHost(adapters({"orvela"}));
    // The empty name matches a call of any name, so the command alone selects the dumps.
    const sim::Match dumps{"", {{"command", MBX_DUMP}}};
    MailboxCommand block{MBX_DUMP};
    block.setWords(1, sim::Words{kDumpMemory, 0, sim::kSramSizeAddress, 1});

    sim::failCalls(dumps, {.reply = {{"mailboxStatus", 0xFD}}});
    EXPECT_EQ(send(0, block), NQD_MBOX_ERROR);
    EXPECT_THAT(block.words(0, 6), ElementsAre(0x00FD1700, 1, 0, 0x788, 1, 0));

    // With status 0 the call succeeds and only word 4 is false: 300 in place of the 1 word asked
    // for, while word 5 holds the real data.
    sim::failCalls(dumps, {.status = 0, .reply = {{"words", {{"4", 300}}}}});
    EXPECT_EQ(send(0, block), NQD_OK);
    EXPECT_THAT(block.words(0, 6), ElementsAre(0x00001700, 1, 0, 0x788, 300, 0xFFFFC));
}

TEST(SimulatedBoards, AnObjectIsReadInPiecesOfTheSetSize)
{
    sim::installHost(adapters({{{"kind", "brisko"}, {"objectStore", {{"largestTransfer", 4}}}}}));
    sim::setObject(0, "/a/b", hex("0102030405060708"));

    MailboxBlock<1280> block{MBX_JXI_CONFIG};
    // Word 10 asks for 8 bytes and word 11 for a start at offset 4. Word 12 is "/a/b" with its
    // first character in the lowest byte.
    block.setWords(1, sim::Words{1, 232, 0, 0, 0, 0x01AB, 0, 128, 0, 8, 4, 0x622F612F});
    // The data follows the first 256 bytes, which leaves 1024 of the 1280. The call counts in
    // words, hence 320.
    block.setWords(38, sim::Words{1, 1024});
    ASSERT_EQ(NQD_IssueMboxWithRetryV2(0, block.data(), 320, 1, 100), NQD_OK);

    EXPECT_EQ(block.word(7), 0U);
    EXPECT_THAT(block.words(10, 2), ElementsAre(4, 0x80000000));
    // The object's last four bytes arrive, and the zero after them shows that nothing more was
    // written.
    EXPECT_EQ(sim::toHex(block.bytes(256, 5)), "0506070800");
}

} // namespace
} // namespace rized::test
