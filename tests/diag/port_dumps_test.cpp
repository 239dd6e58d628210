// The dumps of a port: on a user's request, on a driver event and on a temperature event.
#include "base/text.h"
#include "dump_files.h"
#include "frame/port_lock.h"
#include "model/adapter_memory.h"
#include "model/dump_table.h"
#include "model/object_store.h"
#include "model/regions.h"
#include "support/clock.h"
#include "support/tree.h"

#include <filesystem>
#include <future>

namespace rized::test {
namespace {

using namespace std::string_literals;
using namespace testing;

// An Orvela or Gorvik port and a converged function have this at the head of their dump files'
// names, the bytes of the name in lower-case hex. Brisko adapters go by serialOf() instead.
std::string idOf(HBA_NAME name)
{
    return toHex(name.bytes, LetterCase::Lower);
}

// A Brisko's files carry the serial number of the board, not the name of a port, so what one port
// dumps can be deleted through another port of the adapter.
std::string serialOf(uint32_t board)
{
    return sim::get(sim::boardDocument(board), "/serialNumber");
}

RM_STATUS dump(HBA_NAME port = portName(0))
{
    return LRM_GenerateDump({}, port);
}

// The entry point prints its progress as well as returning a status, so outputOf() captures the
// text and the status leaves the lambda by reference.
RM_STATUS driverDump(uint32_t board = 0)
{
    RM_STATUS status = 0;
    outputOf([&] { status = Dump_DriverDumpEpt(board, nullptr, 0); });
    return status;
}

std::vector<DumpRecord> records()
{
    return parseRecords(dumpFile(".dmp"));
}

// The states other than 0 that the journal holds, in call order. It counts from the last
// sim::clearJournal(), so a test of several dumps calls startAfresh() between them or sees their
// states joined.
std::vector<int> statesSet()
{
    std::vector<int> states;
    for (const Json& call : sim::journal({"NQD_SetDumpEnv"})) {
        if (call.at("state") != 0)
            states.push_back(call.at("state"));
    }
    return states;
}

// Looks at board 0 alone. A dump that has been fetched leaves the object in place with size 0,
// which is what the tests compare with.
size_t firmwareDumpSize()
{
    return sim::objectSize(0, "/dbg/dump.bin").value();
}

// Lets one test make several dumps. Files, faults and journal go, but the library keeps running,
// and regions, objects and counters set on the simulated boards keep their values.
void startAfresh()
{
    std::filesystem::remove_all(kDumps);
    sim::clearFaults();
    sim::clearJournal();
}

TEST(UserDump, RecordsTheReportTheInterfaceAndTheMemory)
{
    startOn(adapters({"orvela"}));
    // Both regions get the same word, so that the byte order shows: region 5 must come out as 01
    // 02 03 04 and region 8 as 04 03 02 01.
    sim::setRegion(0, 5, sim::hostImageOf(sim::Words{0x01020304}));
    sim::setRegion(0, 8, sim::hostImageOf(sim::Words{0x01020304}));
    ASSERT_EQ(dump(), 0U);
    EXPECT_THAT(dumpKinds(), ElementsAre(idOf(portName(0)) + ".dmp", idOf(portName(0)) + ".txt"));
    EXPECT_THAT(statesSet(), ElementsAre(2, 3, 1));
    EXPECT_TRUE(nothingIsHeld());

    const std::vector<DumpRecord> all = records();
    std::vector<unsigned> ids;
    // Records of id 0x9A are passed over, so the list below fixes the order of the others without
    // saying how many of these there are or where they stand.
    for (const DumpRecord& record : all) {
        if (record.id != 0x9A)
            ids.push_back(record.id);
    }
    EXPECT_THAT(ids, ElementsAre(0x90, 0x90, 0x90, 0x91, 0x91, 0x91, 0x91, 0x91, 0x92, 0x9B, // the report
                                 0x08, 0x05, 0x84, 0x86, 0x87, 0x88, 0xA9, 0x97,             // the interface
                                 0x05, 0x26, 0x08));                                         // the memory
    EXPECT_EQ(all[1].legend, "Revision Information: Driver Version");
    EXPECT_EQ(all[1].data, "Driver Type: Linux tvfc\n Driver Name: tvfc\n Driver Version: 8.3.7.21");
    EXPECT_THAT(all, Contains(AllOf(Field(&DumpRecord::legend, EndsWith(": Config Region 5: PCI Config, Default")),
                                    Field(&DumpRecord::data, "\1\2\3\4"))));
    EXPECT_THAT(all, Contains(AllOf(Field(&DumpRecord::legend, EndsWith(": Config Region 8: Boot Params, x86, Basic")),
                                    Field(&DumpRecord::data, "\4\3\2\1"))));
    // The low half of the expected word is its own index, 639 being 0x27F, so a lost or doubled
    // piece of the log would show here. The record must hold at least 640 words, or 2560 bytes.
    EXPECT_EQ(withId(all, 0x9B).at(0).littleWord(639), 0xE000027FU);
    EXPECT_EQ(withId(all, 0xA9).at(0).extent, 0x200004U);
    EXPECT_EQ(withId(all, 0xA9).at(0).littleWord(31), 0xD600001FU);

    // Ids 0x05 and 0x08 occur both in the interface part and in the memory part, so the memory
    // blocks are taken by position from the end.
    const auto memory = std::span{all}.last(3);
    // The block starts at 0x31000 and is 0x64 bytes long, which is 25 words. Word 24 lies at
    // 0x31000 + 24 * 4 = 0x31060 and is the one that needs a second mailbox.
    EXPECT_EQ(memory[0].littleWord(24), 0x31060U) << "the word after a full mailbox";
    EXPECT_EQ(memory[1].littleWord(11), 0x3112CU);
    EXPECT_EQ(memory[2].address, 0x31300U) << "the resolved address";
    EXPECT_EQ(memory[2].littleWord(0), 0x31300U);
}

TEST(UserDump, WritesAReadableReport)
{
    sim::installHost(adapters({"orvela"}));
    // Of the two lines only the one for tvfc may reach the report; the expected text leaves no
    // room for the other between the heading and it.
    putFile("/etc/modprobe.d/tvn-tvfc.conf", "options other a=1\noptions tvfc tvfc_log_verbose=2\n");
    startLibrary();
    // Nine words are fewer than the decoded form of region 4 shows. It prints eleven, so the last
    // two, those of JXI-3 ID, must come out as zeros instead of stray memory.
    sim::setRegion(0, 4, sim::hostImageOf(sim::Words{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(dump(), 0U);

    const std::string text = dumpFile(".txt");
    // In the dump table the word at 0x654 holds the table's address, 0x30000. Entries differ in
    // length: the one at 0x30000 takes two words and the one at 0x30008 only one, as the next
    // begins at 0x3000c.
    for (const char* part : {
             "HBA Information: Adapter Model\n Model: TR830\n Description: Tavrin TR830 8Gb 2-port PCIe Fibre",
             "\n Quadrivane Manager Version: 10.0.727.65\n NQD Lib Version: ",
             "HBA Information: Link Module Serial Data: Page A0\n\n0000: 03 04 07",
             " VendorOui:     0c-7a-60\n",
             " Wavelength:    850 nm\n\n Temperature:    35.50 C\n Vcc:             3.30 V\n",
             "Driver Parameters: Table: \n IDX                     string      Low",
             "Driver Parameters: Config File Entries: \n \n\n options tvfc tvfc_log_verbose=2\n\nConfig Region",
             "00000007, 00000008, \n 00000009, \n\nConfig Region Data: Config Region 4: Wake-up Params\n"
             " Initial Load: 00000001 00000002\n Flags       : 00000003\n Boot Bios ID: 00000004 00000005\n"
             " JXI-1 ID    : 00000006 00000007\n JXI-2 ID    : 00000008 00000009\n JXI-3 ID    : 00000000 00000000\n",
             "Config Region 14: VPD\n Name: Tavrin TR830",
             "\n PN: TP-4410-02\n",
             "HBA Memory Dump: Dump Table\n Addr=00000654: w0=00030000\n Addr=00030000: w0=05000064, w1=00031000\n"
             " Addr=00030008: w0=01000000\n Addr=0003000c: w0=26100003, w1=00031100\n",
         })
        EXPECT_THAT(text, HasSubstr(part));
    EXPECT_THAT(text, EndsWith(" Addr=00030024: w0=02000000\n\nDump File End\n"));
}

TEST(UserDump, DecodesOnlyTheVpdThatIsThere)
{
    startOn(adapters({"orvela"}));
    // Words are stored low byte first. In the second case 0x41000182 gives 82 01 00 41, a name of
    // one byte, "A"; then 91 05 00 opens five bytes, the key "YA", the length 2 and the data ab
    // cd.
    const std::pair<sim::Words, const char*> cases[] = {
        {{0x00000090}, "Bad VPD Data"},
        {{0x41000182, 0x59000591, 0xCDAB0241, 0x78}, "Name: A\n YA: ab cd "},
        {{0x41000182, 0x50FFFF90, 0x5331014E, 0x4242FF4E}, "Name: A\n PN: 1"}, // two lengths past the end
    };
    for (const auto& [words, decoded] : cases) {
        startAfresh();
        sim::setRegion(0, 14, sim::hostImageOf(words));
        ASSERT_EQ(dump(), 0U);
        // The blank line after the decoded text matters: it shows that nothing follows the last
        // field that fits, such as the bytes behind a length of 0xFF.
        EXPECT_THAT(dumpFile(".txt"), HasSubstr("Config Region 14: VPD\n "s + decoded + "\n\n"));
    }
}

TEST(UserDump, GoesOnPastWhatCannotBeRead)
{
    startOn(adapters({{{"kind", "orvela"}, {"eventLog", {{"longestRead", 1024}}}}}));
    // Each fault hits another part. Region 2 costs record 0x84, the mailbox for the one word at
    // 0x31060 costs the whole first memory block, and nine answers of 0xFD to command 0x37 cost
    // nothing, as the log is still read.
    sim::failCalls({"NQD_GetDriverDumpRegion", {{"region", 2}}});
    sim::failCalls({"IssueMbox", {{"words", {0x1700, 0x11, 0, 0x31060, 1}}}}, {.times = sim::kAlways});
    sim::failCalls({"", {{"command", 0x37}}}, {.times = 9, .reply = {{"mailboxStatus", 0xFD}}});
    ASSERT_EQ(dump(), 0U);
    EXPECT_THAT(withId(records(), 0x84), IsEmpty());
    EXPECT_THAT(withId(records(), 0x05), SizeIs(1)) << "the JXIM, but not the block whose second piece failed";
    EXPECT_THAT(withId(records(), 0x26), SizeIs(1));
    EXPECT_EQ(withId(records(), 0x9B).at(0).littleWord(639), 0xE000027FU) << "read in pieces";

    startAfresh();
    // With no entry to end the table the walk has to stop by itself. No memory record is written
    // then, so the last one is 0x97, the end of the interface part.
    sim::writeWords(0, sim::kDumpTablePointer, {0x100000}); // zeroed memory: a table without an end
    sim::failCalls({"", {{"command", 0x37}}}, {.reply = {{"mailboxStatus", 0x12}}});
    sim::keepJournal(false);
    ASSERT_EQ(dump(), 0U);
    EXPECT_EQ(records().back().id, 0x97U);
    EXPECT_THAT(dumpFile(".txt"), HasSubstr("Non-Volatile Log Data: NV Log not supported by the driver\n"));
    // The journal is off for this dump, so statesSet() cannot tell how it ended and the board is
    // asked for its state.
    EXPECT_EQ(sim::get("board/0", "/state"), 1);
}

TEST(UserDump, LeavesOutWhatTheDebugOptionsName)
{
    sim::installHost(adapters({"mavrel"}));
    putFile("/usr/sbin/qvmanager/rm.conf", "DBG_MODE=0x70\n");
    startLibrary();
    ASSERT_EQ(dump(), 0U);
    // Compared with the first test, the log, the interface and the memory are gone and only ids
    // from the report remain.
    EXPECT_THAT(records(), Each(Field(&DumpRecord::id, AnyOf(0x90, 0x91, 0x92))));
}

TEST(UserDump, ReportsWhyThereIsNone)
{
    startOn(adapters({"orvela"}));
    EXPECT_EQ(dump(kUnknownPort), 5U);
    sim::failCalls({"HBA_GetAdapterAttributes"}, {.status = HBA_STATUS_ERROR_STALE_DATA, .times = 2});
    EXPECT_EQ(dump(), 8U);
    sim::failCalls({"NQD_GetLibVer"}, {.times = sim::kAlways});
    EXPECT_EQ(dump(), 2U);
    EXPECT_THAT(dumpNames(), IsEmpty());

    // Also lifts the lasting fault on NQD_GetLibVer, which would otherwise hide the status
    // expected next.
    startAfresh();
    // A plain file where the directory belongs makes the dump fail before it touches the adapter,
    // hence no states in the journal.
    putFile("/usr/sbin/qvmanager/Dump", "in the way");
    EXPECT_EQ(dump(), 33U);
    EXPECT_THAT(statesSet(), IsEmpty());
    EXPECT_TRUE(nothingIsHeld());
}

TEST(UserDump, IsNotDisturbedByATemperatureReport)
{
    startOn(adapters({"orvela"}));
    // Stops the user dump inside its first read of a driver region, so the temperature report
    // surely runs in the middle of it. The hold must be released before get(), which waits for the
    // dump to end.
    sim::Hold hold{{"NQD_GetDriverDumpRegion"}};
    auto running = std::async(std::launch::async, [] { return dump(); });
    ASSERT_TRUE(hold.reached());
    EXPECT_EQ(Dump_TemperatureDumpEpt(1, 1, 99), 0U);
    hold.release();
    EXPECT_EQ(running.get(), 0U);
    // The block at 0x31300 is the last of the memory part, so the dump went on to its end.
    EXPECT_EQ(records().back().address, 0x31300U);
}

TEST(UserDump, OfAGorvikPortHasTheLogsOfItsAsic)
{
    startOn(adapters({"gorvik"}));
    ASSERT_EQ(dump(), 0U);
    const std::string rule = "\n" + std::string(75, '-');
    // The fip log is listed from slot 1 and wraps round to slot 0, with the slot numbers kept, so
    // the entries read 1, 2, 0.
    EXPECT_THAT(dumpFile(".cee"),
                AllOf(StartsWith("Converged Enhanced Ethernet (CEE) Log: \n \n\nLogId   Entries   Size   Name\n"),
                      HasSubstr("         3      24    fip\n\nLog 0: system" + rule +
                                "\n  0: boot\n  1: link 0 up\n  2: link 1 up\n\nLog 1: fip" + rule +
                                "\n  1: advertise\n  2: login\n  0: keep alive\n\nPanic Log Registers" + rule),
                      HasSubstr("\nRegsGp[1f]   = "),
                      EndsWith("Head Entry   = 0.\n\nPanic Log Entries" + rule + "\n\nDump File End\n")));
    EXPECT_EQ(sim::get("board/0", "/asic/maintenance"), false);
    EXPECT_THAT(dumpFile(".txt"), HasSubstr("Link Module Serial Data"));

    startAfresh();
    EXPECT_EQ(driverDump(), 0U);
    EXPECT_THAT(dumpFile(".cee"), HasSubstr("Log 1: fip"));
    EXPECT_THAT(dumpFile(".txt"), Not(HasSubstr("Link Module Serial Data")));
    // startAfresh() does not reset this counter, so the one reset is the total of the user dump
    // and the driver dump.
    EXPECT_EQ(sim::get("board/0", "/asic/resets"), 1);

    sim::failCalls({"HBA_GetAdapterAttributes"}, {.status = HBA_STATUS_ERROR_BUSY});
    EXPECT_EQ(driverDump(), HBA_STATUS_ERROR_BUSY);
    EXPECT_EQ(sim::get("board/0", "/asic/maintenance"), false) << "although the report failed";

    startAfresh();
    sim::failCalls({"NQD_SendPelkoCommand"}, {.times = sim::kAlways});
    ASSERT_EQ(dump(), 0U);
    EXPECT_EQ(dumpFile(".cee"), "Dump File End\n");
}

TEST(UserDump, OfABriskoPortHasTheFirmwaresImage)
{
    startOn(adapters({"brisko"}));
    // Old content of the object, which must not turn up in the file: the dump asks the firmware
    // for a new image and fetches that.
    sim::setObject(0, "/dbg/dump.bin", Bytes(8, 0xEE));
    ASSERT_EQ(dump(), 0U);
    EXPECT_THAT(dumpKinds(), ElementsAre(serialOf(0) + ".bin", serialOf(0) + ".txt"));

    // 251 is prime and divides no power of two, so a block of such a size that is repeated or
    // misplaced changes the pattern.
    std::string image;
    for (int at = 0; at < 4096; ++at)
        image += static_cast<char>(at % 251);
    // The image's length stands before it, high byte first: 00 00 10 00 is 4096. The s suffix
    // keeps the zero bytes, and "\xF1" is a literal of its own because the D of "Dump" would be
    // read as another hex digit.
    EXPECT_EQ(dumpFile(".bin"), "\xF1"
                                "Dump initiated and retrieved by Quadrivane Manager.\0\0\0\0\x8A\0\0\0\0\0\x10\0"s +
                                    image + "\x82\0\0\0"s);
    EXPECT_THAT(dumpFile(".txt"), AllOf(HasSubstr("\n ULP Firmware Name: "), HasSubstr("\n FC FCODE Version: "),
                                        Not(HasSubstr("Config Region")), EndsWith("Dump File End\n")));
    EXPECT_EQ(firmwareDumpSize(), 0U);
    EXPECT_THAT(statesSet(), ElementsAre(4));

    sim::failCalls({"NQD_SetDumpEnv"});
    EXPECT_EQ(dump(), 37U) << "refused";
    // Status 4 passes for acceptance, but the faked call starts no firmware dump, so the object
    // stays empty and the result is the same as for a refusal.
    sim::failCalls({"NQD_SetDumpEnv"}, {.status = 4});
    EXPECT_EQ(dump(), 37U) << "accepted, but never written";
    EXPECT_TRUE(nothingIsHeld());

    EXPECT_EQ(LRM_DeleteDumpFiles(portName(1)), 0U);
    EXPECT_THAT(dumpNames(), IsEmpty());
}

TEST(UserDump, OfAConvergedFunctionIsATextWithTheTree)
{
    startOn(adapters({"nerith", "brisko-converged"}));
    const HBA_NAME nic = functionName(kNic);
    ASSERT_EQ(dump(nic), 0U);
    EXPECT_THAT(dumpKinds(), ElementsAre(idOf(nic) + ".txt"));
    EXPECT_THAT(dumpFile(".txt"),
                AllOf(HasSubstr("CNA Information: Port WWPN/MAC\n Port WWPN/MAC: 00-00-7e-01-00-00\n"),
                      HasSubstr("---------------\nQUNA Report:\n\n/ :\n"),
                      ContainsRegex("\nTotal Reported Nodes: [0-9]+\n\nDump File End\n$"),
                      Not(HasSubstr("HBA Information"))));
    EXPECT_EQ(LRM_DeleteDumpFiles(nic), 0U);
    EXPECT_THAT(dumpNames(), IsEmpty());

    ASSERT_EQ(dump(portName(0)), 0U);
    EXPECT_THAT(dumpFile(".txt"), AllOf(HasSubstr("CNA Information: Boot Bios Version\n"),
                                        HasSubstr("HBA Information: Adapter WWN\n"), HasSubstr("Driver Parameters")));
    // The journal has not been cleared since the start, so this covers the dump of the function
    // and that of the port.
    EXPECT_THAT(statesSet(), IsEmpty());

    startAfresh();
    const HBA_NAME briskoNic = functionName("/Wavebreaker1/NICPhysicalHBA1");
    ASSERT_EQ(dump(briskoNic), 0U);
    // Board 2 because the first adapter has boards 0 and 1. Even when asked for by function, a
    // Brisko's dump is named by serial number.
    EXPECT_THAT(dumpKinds(), ElementsAre(serialOf(2) + ".bin", serialOf(2) + ".txt"));
    EXPECT_THAT(dumpFile(".txt"), HasSubstr("QUNA Report:"));
    EXPECT_EQ(LRM_DeleteDumpFiles(briskoNic), 0U);
    EXPECT_THAT(dumpNames(), IsEmpty());
}

TEST(DriverDump, TakesTheStateFirstAndLeavesTheAdapterOffLine)
{
    // The second region has 20 bytes, or five words, so the hex listing expected below breaks
    // after 16 bytes and puts the fifth word on a row at 0010.
    startOn(adapters({{{"kind", "orvela"}, {"driverRegions", {16, 20}}}}));
    EXPECT_EQ(outputOf([] { EXPECT_EQ(Dump_DriverDumpEpt(0, nullptr, 0), 0U); }),
              "\n*** EPT: Dump_DriverDumpEpt*** Dump: Normal Exit");
    // A user dump ends with state 1; here 2 and 3 follow it again and nothing sets 1 afterwards.
    // The records are turned round too, with 0x9B first.
    EXPECT_THAT(statesSet(), ElementsAre(2, 3, 1, 2, 3));
    EXPECT_EQ(records().front().id, 0x9BU);
    EXPECT_EQ(records().back().id, 0x9AU);
    EXPECT_THAT(dumpFile(".txt"), HasSubstr("JXI Interface Structures: JXIM\n\n"
                                            "0000: d1000000 d1000001 d1000002 d1000003\n0010: d1000004\n\n"));
    EXPECT_EQ(driverDump(77), 1U);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(DriverDump, GivesUpOnAPortThatStaysBusy)
{
    startOn(adapters({"orvela"}));
    shortenBlockingWaits();
    // The test itself holds the lock until it ends. The waits are shortened beforehand, or the
    // dump would sit out the full wait for the port.
    const PortLock other{portName(0)};
    EXPECT_EQ(driverDump(), 64U);
    // The log is read before the port's lock is needed, so its record is already in the file when
    // the dump gives up, and the second 2 and 3 are never set.
    EXPECT_THAT(statesSet(), ElementsAre(2, 3, 1));
    EXPECT_THAT(records(), SizeIs(1));
}

TEST(DriverDump, FetchesWhatABriskoFirmwareWrote)
{
    startOn(adapters({"brisko"}));
    // An empty object means that the firmware wrote nothing: a success without any file. Unlike a
    // user dump, a driver dump never asks for an image.
    EXPECT_EQ(driverDump(), 0U);
    EXPECT_THAT(dumpNames(), IsEmpty());

    sim::setObject(0, "/dbg/dump.bin", hex("01020304"));
    EXPECT_EQ(driverDump(), 0U);
    EXPECT_EQ(dumpFile(".bin"), "\xF1"
                                "Dump initiated by firmware and retrieved by Quadrivane Manager.\0\0\0\0"
                                "\x8A\0\0\0\0\0\0\4\1\2\3\4\x82\0\0\0"s);
    EXPECT_THAT(dumpFile(".txt"), HasSubstr("Model: TB1600"));
    EXPECT_EQ(firmwareDumpSize(), 0U);
    EXPECT_THAT(statesSet(), IsEmpty());
}

TEST(TemperatureReport, IsOneShortText)
{
    startOn(adapters({"orvela"}));
    for (const auto& [type, line] : {std::pair{2U, " Event Type  = 2 (Threshold)"}, {7U, " Unknown Event Type  = 7"}}) {
        startAfresh();
        ASSERT_EQ(Dump_TemperatureDumpEpt(1, type, 91), 0U);
        EXPECT_THAT(dumpKinds(), ElementsAre(idOf(portName(1)) + ".txt"));
        EXPECT_THAT(dumpFile(".txt"), StartsWith(" WARNING: HBA Temperature Event:\n"s + line +
                                                 "\n Temperature = 91\n\nRevision Information: OS Version\n"));
        EXPECT_THAT(statesSet(), IsEmpty());
    }

    startAfresh();
    // Even without the adapter's attributes a short text is written and closed with its end line,
    // while the status of the failed call is returned.
    sim::failCalls({"HBA_GetAdapterPortAttributes"}, {.status = HBA_STATUS_ERROR_BUSY});
    EXPECT_EQ(Dump_TemperatureDumpEpt(1, 1, 101), HBA_STATUS_ERROR_BUSY);
    EXPECT_EQ(dumpFile(".txt"), " Fatal Temperature Event; cannot obtain adapter information.\nDump File End\n");
    EXPECT_TRUE(nothingIsHeld());
}

TEST(FullDisk, FailsTheDumpAndKeepsTheAdaptersCopy)
{
    startOn(adapters({"brisko", "orvela", "nerith"}));
    std::filesystem::create_directory(kDumps);
    limitDisk(kDumps, 4096);

    // Twice what the disk holds. The fetch fails and the object keeps its 8192 bytes, so the dump
    // can be fetched later.
    sim::setObject(0, "/dbg/dump.bin", Bytes(8192, 0xEE));
    EXPECT_EQ(driverDump(), 179U);
    EXPECT_EQ(firmwareDumpSize(), 8192U);
    EXPECT_EQ(dump(), 179U);
    // The user dump had the firmware write a new image of 4096 bytes over the old one. With the
    // header and the closing bytes it still exceeds the disk, so this image stays on the adapter
    // too.
    EXPECT_EQ(firmwareDumpSize(), 4096U);

    EXPECT_EQ(dump(portName(2)), 34U);
    EXPECT_EQ(sim::get("board/2", "/state"), 1);
    EXPECT_EQ(dump(functionName(kNic)), 34U);
    EXPECT_EQ(Dump_TemperatureDumpEpt(2, 1, 99), 34U);
    EXPECT_EQ(LRM_RetrieveFATDump2(functionName(kNic)), 114U);
    // The mark is cleared only once the data is saved, so a failed retrieval leaves it set.
    EXPECT_EQ(treeValue(kController + "/FATData/FATDataValid"), "True");
    EXPECT_EQ(LRM_BriskoTest(portName(0), 5, "/dbg/dump.bin", (kDumps + "copy").c_str(), "", "", "", ""), 179U);
    EXPECT_TRUE(nothingIsHeld());
}

} // namespace
} // namespace rized::test
