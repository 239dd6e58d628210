// The tree console, through LRM_MalTest.
#include "base/text.h"
#include "cnatree/open_tree.h"
#include "support/at_once.h"
#include "support/files.h"
#include "support/private_names.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace rized::test {
namespace {

using testing::EndsWith;
using testing::StartsWith;
using Texts = std::vector<std::string>;

// Both paths stay plain text until run() turns them into tags, so they can name the target and
// portal that SetUp creates through the console before a test uses them.
const std::string kTarget = kInitiator + "/Target0";
const std::string kPortal = kInitiator + "/Discovery/SendTargetPortal0";

// status is what LRM_MalTest returned and output is what outputOf captured meanwhile, so one run
// lets a test check both, for example that a failed report has printed nothing.
struct Answer {
    RM_STATUS status = 0;
    std::string output;
};

// An argument that begins with "/Wavebreaker" stands for the tag of that node.
Answer run(uint32_t command, Texts arguments = {})
{
    // The braces set the six slots to null, so an argument that was not given reaches LRM_MalTest
    // as a null pointer, while an empty one arrives as "". The difference counts: 35 without a MAC
    // address gives 0, but 37 with an empty gateway gives 21. A caller may pass six arguments at
    // most.
    std::array<const char*, 6> texts{};
    for (size_t index = 0; index < arguments.size(); ++index) {
        // arguments is a copy of its own, so the path in the table is kept and the tag is looked
        // up afresh on each run. A path may stand in any position, as in 75, which takes a target
        // and then its session.
        if (arguments[index].starts_with("/Wavebreaker"))
            arguments[index] = std::to_string(treeTag(arguments[index]));
        // The pointer is taken after the text has got its final value, because assigning to the
        // string could move its characters. It stays good until run() returns, as the vector is
        // not changed after this loop.
        texts[index] = arguments[index].c_str();
    }
    Answer answer;
    // outputOf hands back the captured text, so the status has to leave the lambda by reference.
    answer.output = outputOf([&] {
        answer.status = LRM_MalTest(kUnknownPort, command, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
    });
    return answer;
}

// One console command that reads the tree, with the arguments it needs. Three tests share the
// table: with the daemon running, with it stopped, and, for a few commands, with single calls
// failing.
struct Report {
    uint32_t command;
    Texts arguments;
    // This is looked for anywhere in the output, so it may start or stop in the middle of a line.
    // The one for 2 stops after "Tag=", which leaves the tag's number open.
    const char* excerpt;
};

// Some rows check a conversion. Command 1 prints the first controller's tag as 256 and 2 is given
// the same tag as 0x100, so decimal and hex must both be read. For 32 the vendor 0x7a5e shows as
// "5e 7a" in the dump, low byte first. The rows for 391 and 394 pass -1 and 0xffffffff, which are
// the same 32-bit value written in two ways.
const Report kReports[] = {
    {1, {}, "Wave Breakers:\n Instance=0, Tag=256\n"},
    {2, {"0x100"}, "PDisco HBAs:\n Instance=0, Tag="},
    {3, {kController}, "Nic Physical HBAs:\n Instance=0"},
    {4, {kController}, "iSCSI Physical HBAs:\n Instance=0"},
    {5, {kController}, "iSCSI Logical HBAs:\n No instances found\n"},
    {6, {kInitiator}, "Targets:\n Instance=0"},
    {7, {kInitiator}, "SendTarget Portals:\n Instance=0"},
    {8, {kTarget}, "Sessions:\n Instance=0"},
    {9, {kTarget}, "Target Portals:\n Instance=0"},
    {10, {kTarget}, " Instance=2"},
    {11, {kController}, "ExtFatModules:\n Instance=0"},
    {12, {kTreePort}, "Number of Channels: 4\nChannels:\n Instance=0"},
    {20, {kController}, " OEM Properties\n  TavrinSerialNumber = RZ41000001\n  PersonalityMgmtWrd = 1c\n"},
    {21, {kController, "1"}, "Event Log\n Entry = 1\n  SequenceNumber = 2\n  TimeStamp      = 1260\n"},
    {30, {kTreePort}, "  PortState*         = 1\nTransceiverPageA0\nByte Dump\n0000:"},
    {32, {kIscsi}, "  VendorID       = 0x7a5e\nPCI Config Region\nByte Dump\n0000: 5e 7a b2 06"},
    {34, {kNic}, "  IPv4Address            = 198.51.100.10\n"},
    {36, {kIscsi}, "Tcp/Ip Configuration\n DefaultGateway*      = 192.0.2.1\n DHCPEnabled*         = 0\n"},
    {38, {kIscsi}, " PermanentMACAddress = 00-00-7e-01-00-04\n"},
    {40,
     {kInitiator},
     "  FirstBurstLength    = 8192\n  LoginOptions\n   DataDigest    = None\n   HeaderDigest  = CRC32C\n"},
    {44, {kInitiator}, " PortRowStatus            = 117\n SessionConnectionTimeout = 118\n"},
    {45, {kInitiator}, " Entry = 0\n  IpAddress      = 192.0.2.20\n  Persistent     = 0\n"},
    {50, {kPortal}, "SendTarget Portal Properties\n LoginOptions\n  DataDigest*    = None\n"},
    {70, {kTarget}, "  TargetPortal 1\n   TargetIPAddress = 192.0.2.21\n   PortNumber      = 3260\n"},
    {80, {kTarget + "/Session0"}, "  ISID                 = 400001370000\n"},
    {81, {kTarget + "/LUN2"}, " LUNNumber         = 0000000000002C01\n"},
    {100, {kTreePort}, "LLDP Properties\n PortDescriptionTLV*    = 0\n RxState*               = 1\n"},
    {102, {kTreePort}, " MaxVersion       = 2\n OperatingVersion = 1\n"},
    {104, {kTreePort}, "  PriorityBitMap* = 0x08\n Operational\n  Synced         = 1\n"},
    {106, {kTreePort, "1"}, "  Enabled*   = 1\n  PG 1: PriorityMembership* = 0x08, Bandwidth* = 50\n Operational\n"},
    {110, {kTreePort}, " Operational\n  Enabled = 1\n  Error   = 0\n"},
    {112, {kTreePort, "1"}, " Operational\n  Entry 1\n   ProtocolSelector = 0x1\n   ProtocolID       = 0xcbc\n"},
    {210, {kController}, "Personalities = 3\n\n  Available Personalities:\n    Available Personality[0] = NIC\n"},
    {381, {kIscsi}, "iSNS Properties\n iSNSEnabled = 0\n"},
    {391, {kIscsi, "-1"}, "Arp Table\n"},
    {394, {kIscsi, "0xffffffff"}, "Route Table\n"},
    {400, {kController}, "ModuleString: Link\nMode: UART,\tPortMask: 0x0, FuncMask: 0x0, TrcLev: 255.\nMode: RAM,"},
    {410, {kTreePort}, "   EstimatedLength:              30\n"},
    {411, {kTreePort}, "   EMI10GEventCounter:                23\n"},
    {412, {kTreePort}, "Self Test Result: 0\n"},
    {413, {kTreePort}, " Results:\n   PairAResult:"},
    {420, {kController}, " ConfiguredManagementType = N/A\n"},
    {421, {kTreePort + "/ChannelManagement/Channel1"}, " Min Bandwidth  = 25\n Port Type      = FCoE\n"},
    {422, {kTreePort}, "Instance=3\n FunctionNumber = 6\n"},
};

// One console command that acts on the tree or writes to it. Unlike a report's excerpt, sent must
// match the whole journal text, and a command that sends several things is judged by the first
// alone.
struct Change {
    uint32_t command;
    Texts arguments;
    const char* sent; // the first action or write
};

const Change kChanges[] = {
    {22, {kController}, "RefreshEventLog()"},
    {24, {kController, "a.fat"}, "RetrieveFATData((private)/file.fat)"},
    {25, {kController}, "ClearFATData()"},
    {26, {kController, "0", "1", "2"}, "EnterLoopBackMode(0,1,PhyLoopBack)"},
    {27, {kController, "1", "0"}, "ExitLoopBackMode(1,0)"},
    {31, {kTreePort, "beaconstate", "1"}, "Beacon(60,0,Enabled)"},
    {33, {kIscsi, "iSCSIBIOSEnable", "1"}, "iSCSIBIOSEnable=yes"},
    {35, {kNic, "MacAddress", "02-11-22-33-44-FF"}, "MACAddress=02-11-22-33-44-ff"},
    {37, {kIscsi, "vlanid", "5"}, "ConfigureVLAN(5,0)"},
    {37, {kIscsi, "DefaultGateway", "0.0.0.0"}, "DeleteDefaultGateway()"},
    {41, {kInitiator, "InitiatorAlias", "host"}, "InitiatorAlias=host"},
    {42, {kInitiator, "DataDigest", "CRC32C"}, "DataDigest=CRC32C"},
    {43, {kInitiator, "Mutual CHAP", "me,twelve-chars,you"}, "ConfigureCHAP(Mutual CHAP,me,twelve-chars,you,-)"},
    {46, {kInitiator, "010.001.002.003", "860"}, "AddSendTargetPortal(10.1.2.3,860)"},
    {51, {kPortal, "InitialR2T", "No"}, "InitialR2T=No"},
    {52, {kPortal, "none", "ignored"}, "DeleteCHAP(-)"},
    {60, {kInitiator, "iqn.new", "10.0.0.1", "0xcbc"}, "AddTarget(iqn.new,10.0.0.1,3260,False)"},
    {62, {kInitiator}, "RefreshAvailableTargets()"},
    {63, {kPortal}, "DiscoverTargets()"},
    {71, {kTarget, "ETO", "90"}, "ETO=90"},
    {72, {kTarget, "HeaderDigest", "CRC32C"}, "HeaderDigest=CRC32C"},
    {73, {kTarget, "One-Way CHAP", "a,b,c,twelve-chars"}, "ConfigureCHAP(One-Way CHAP,a,b,c,twelve-chars)"},
    {76, {kTarget}, "RescanLUNs()"},
    {82, {kTarget + "/Session0", "0"}, "iSCSIBoot=false"},
    {75, {kTarget, kTarget + "/Session0"}, "Logout(0)"},
    {335, {kController + "/iSCSIPhysicalHBA1"}, "EraseConfiguration(-)"},
    {74, {kTarget, "192.0.2.21", "0", "iqn.me", "9"}, "Login(192.0.2.21,-,iqn.me,9,False)"},
    {61, {kInitiator, kInitiator + "/Target1"}, "DeleteTarget(1)"},
    {47, {kInitiator, kPortal}, "DeleteSendTargetPortal(0)"},
    {101, {kTreePort, "TxState", "0"}, "TxState=disabled"},
    {103, {kTreePort, "DCBXState", "0"}, "DCBXState=disabled"},
    {105, {kTreePort, "PriorityBitMap", "24"}, "PriorityBitMap=0x18"},
    {107, {kTreePort, "Willing", "0"}, "Willing=no"},
    {108, {kTreePort, "0", "0x30"}, "ConfigurePGSettings(0x0,50)"},
    {109, {kTreePort, "0", "10"}, "ConfigurePGSettings(0x0,10)"},
    {111, {kTreePort, "Enabled", "0"}, "Enabled=no"},
    {113, {kTreePort, "1", "0xcbc", "16", "5"}, "AddApplicationTLV(1,3260,16,-)"},
    {114, {kTreePort}, "DeleteApplicationTLV(14)"},
    {211, {kController, "NIC"}, "SetPersonality(NIC)"},
    {371, {kIscsi, "192.0.2.1"}, "Ping(192.0.2.1)"},
    {382, {kIscsi, "192.0.2.6", "3205"}, "ConfigureiSNSServer(192.0.2.6,3205)"},
    {383, {kIscsi, kIscsi + "/iSNS/iSNSServer0"}, "DeleteiSNSServer(0)"},
    {384, {kIscsi, "1"}, "iSNSEnabled=yes"},
    {385, {kIscsi}, "DiscoveryiSNSThruDHCP()"},
    {392, {kIscsi, "10.0.0.1", "02-00-00-00-00-01"}, "RefreshARPTableEntry()"},
    {393, {kIscsi, kTcpIp + "/ARPTable/ARPTableEntry0"}, "RefreshARPTableEntry()"},
    {395, {kIscsi, "10.0.0.0", "255.0.0.0", "192.0.2.1"}, "AddRouteTableEntry(10.0.0.0,255.0.0.0,192.0.2.1)"},
    {396, {kIscsi, kTcpIp + "/RouteTable/RouteTableEntry0"}, "DeleteRouteTableEntry(0)"},
    {401, {kController + "/ExtFATData/ExtFATModule0", "RAM", "-1", "5", "-1"}, "PortMask=0x5"},
    {402, {kController, "8", "1", "0", "0", "2"}, "EnableLoggingOnAllModules(8,Yes,No,No,Yes)"},
    {403, {kController, "0", "1"}, "DisableLoggingOnAllModules(No,Yes,No,No)"},
    {404, {kController}, "SetDefaultLoggingConfiguration()"},
    {405, {kController, "a.efd", "DDR"}, "RetrieveARMLog((private)/file.efd,DDR)"},
    {409, {kController, "a.core", "dead"}, "RetrieveQuadrilinkCoreDump((private)/file.core,dead)"},
    {414, {kTreePort, "70"}, "NVPValue=70"},
    {415, {kTreePort}, "SelfTest()"},
    {416, {kTreePort}, "RunTDR()"},
    {423, {kController, "ConfiguredManagementType", "NPAR"}, "ConfigureChannelManagement(Enabled,NPAR)"},
};

// A port with a PHY, and an initiator that has discovered its targets and is logged in to the first.
class TreeConsole : public testing::Test {
protected:
    // The steps build on each other: 46 adds the portal, 63 discovers targets through it, and 74
    // logs in to kTarget, whose tag can be looked up once discovery has made the node. An
    // assertion that fails here keeps the test body from running, so a broken setup is not
    // mistaken for a broken command.
    void SetUp() override
    {
        startOn(adapters({{{"kind", "nerith"}, {"tree", {{"baseT", true}}}}}));
        ASSERT_EQ(run(46, {kInitiator, "192.0.2.20", "3260"}).status, 0U);
        ASSERT_EQ(run(63, {kInitiator}).status, 0U);
        ASSERT_EQ(run(74, {kTarget}).status, 0U);
        // The setup has itself sent changes. Without this they would be the first thing
        // takeChanges returns, and the first row of kChanges would be compared with them.
        sim::clearJournal();
    }
};

TEST_F(TreeConsole, EveryReportShowsItsNode)
{
    for (const Report& report : kReports) {
        const Answer answer = run(report.command, report.arguments);
        EXPECT_EQ(answer.status, 0U) << report.command;
        // The command number is the label because all rows fail on this same line, and it tells
        // which row is meant.
        EXPECT_THAT(answer.output, HasSubstr(report.excerpt)) << report.command;
    }
}

TEST_F(TreeConsole, EveryChangeReachesTheTree)
{
    for (const Change& change : kChanges) {
        EXPECT_EQ(run(change.command, change.arguments).status, 0U) << change.command;
        // Taking the changes also empties the record, so what one command sent cannot be credited
        // to the next, even if its status was wrong.
        const Texts sent = takeChanges();
        // The check for an empty list avoids front() on an empty vector and turns a command that
        // sent nothing into an ordinary mismatch against "". File commands give the library a path
        // in a private directory, so that path is shown in a fixed form: 24 is asked for a.fat but
        // is expected to send "(private)/file.fat".
        EXPECT_EQ(sent.empty() ? "" : withPrivateNamesShown(sent.front()), change.sent) << change.command;
    }
}

TEST_F(TreeConsole, WithoutTheDaemonReportsFailAndPrintNothing)
{
    // The daemon is stopped after SetUp, so the target and the session exist and each failure
    // comes from the daemon's absence, not from an empty tree.
    stopTreeDaemon();
    for (const Report& report : kReports) {
        const Answer answer = run(report.command, report.arguments);
        // These two give status 0 even now. Their output is left unchecked, because the flag also
        // settles the comparison of the text below.
        const bool alwaysAnswers = report.command == 20 || report.command == 34;
        EXPECT_EQ(answer.status, alwaysAnswers ? 0U : 114U) << report.command;
        // Command 21 prints its heading before it asks for the entry, so the heading remains
        // although the status is 114. The other failing reports must print nothing.
        EXPECT_TRUE(alwaysAnswers || answer.output == (report.command == 21 ? "Event Log\n" : "")) << report.command;
    }
}

// A report may pass over a failed call, since some properties are optional, but has no other status for it.
TEST_F(TreeConsole, AnySingleFailingCallGivesTheTreesStatusAtWorst)
{
    for (const Report& report : kReports) {
        // A handful of reports is enough here, because each is run once for every call it makes.
        // The rest of the table is passed over.
        if (std::ranges::count(std::array{12U, 32U, 36U, 45U, 80U}, report.command) == 0)
            continue;
        sim::clearJournal();
        run(report.command, report.arguments);
        // The run just before, with no fault set, tells how many calls the report makes, and so
        // how many positions there are for the failing one. The journal is cleared first so that
        // the count belongs to this report alone.
        const size_t calls = sim::countCalls();
        sim::keepJournal(false);
        for (unsigned nth = 1; nth <= calls; ++nth) {
            // One call fails in each run, the nth, and the calls before and after it work. This
            // reaches the paths where a report has read part of its data when the failure comes.
            sim::failCalls({"QUNA_*"}, {.nth = nth});
            const Answer answer = run(report.command, report.arguments);
            // Output and status must agree: a report that printed nothing gives 114, and one that
            // printed anything gives 0. So text never comes with a failure status, nor silence
            // with success.
            EXPECT_EQ(answer.status, answer.output.empty() ? 114U : 0U) << report.command << ", call " << nth;
            sim::clearFaults();
        }
        // The journal was off during the runs with faults, and the next report's calls are counted
        // from it again.
        sim::keepJournal(true);
    }
}

TEST_F(TreeConsole, BadInputIsRefusedBeforeTheTreeIsChanged)
{
    const std::tuple<uint32_t, Texts, RM_STATUS> cases[] = {
        {0, {}, 4},
        {13, {}, 4},
        {425, {}, 4},
        {0xFFFFFFFF, {}, 4},
        {424, {}, 1},
        {21, {kController, "1024"}, 4},
        {37, {kIscsi, "Gateway", "1.2.3.4"}, 215},
        {37, {kIscsi, "DefaultGateway", ""}, 21},
        {371, {kIscsi, "192.168.1.256"}, 21},
        {371, {kIscsi, "1..2.3"}, 21},
        {60, {kInitiator, "iqn.new", "1.2.3", "3260"}, 21},
        {35, {kNic, "MacAddress", "00-11-22-33-44-5G"}, 21},
        {35, {kNic, "MacAddress", "0011-22-33-44-555"}, 21},
        {35, {kNic, "MacAddress"}, 0},
        {41, {kInitiator, "MaxBytesPerSecond", "5"}, 2},
        {52, {kPortal, "Mutual CHAP", "me,twelve-chars,you"}, 4},
        {108, {kTreePort, "8", "1"}, 6},
        {45, {kInitiator, "1"}, 6},
    };
    for (const auto& [command, arguments, status] : cases)
        EXPECT_EQ(run(command, arguments).status, status) << command;
    // One check after the loop covers all the cases, since nothing takes the changes in between.
    // Refreshing the event log would count as well, so the refused entry 1024 must not cause it.
    EXPECT_THAT(takeChanges(), IsEmpty());
}

TEST_F(TreeConsole, ANewInitiatorNameKeepsTheAlias)
{
    EXPECT_EQ(run(41, {kInitiator, "InitiatoriSCSIName", "iqn.new"}).status, 0U);
    // The alias is read and written back before the new name goes out, so the order of the two
    // writes is part of what is checked.
    EXPECT_THAT(takeChanges(), ElementsAre("InitiatorAlias=initiator", "InitiatoriSCSIName=iqn.new"));
    // With the alias unreadable there is nothing to write back, so the command must give up before
    // its first write. The name stays as it was instead of changing at the alias's cost.
    refuseRead("InitiatorAlias", 1);
    EXPECT_EQ(run(41, {kInitiator, "InitiatoriSCSIName", "iqn.newer"}).status, 114U);
    EXPECT_THAT(takeChanges(), IsEmpty());
}

TEST_F(TreeConsole, ListsEndWhereTheyShould)
{
    // Here -1 asks for all entries. The walk ends at a read that fails, so the status is 114
    // although the entries before it were printed and stay in the output.
    const Answer log = run(21, {kController, "-1"});
    EXPECT_EQ(log.status, 114U);
    EXPECT_THAT(log.output, AllOf(StartsWith("Event Log\n Entry = 0\n"), EndsWith("  ErrorCode      = 17\n")));

    addTreeInstance(kTcpIp + "/RouteTable", "RouteTableEntry", Json::object(), 17);
    // A heading and four lines for each of 16 routes make 65 lines. At least 17 routes exist by
    // now, so the list must have been cut, and the next two lines show the same limit for a single
    // entry: 15 is the last one accepted.
    EXPECT_EQ(splitLines(run(394, {kIscsi, "-1"}).output).size(), 1U + 16 * 4);
    EXPECT_EQ(run(394, {kIscsi, "15"}).status, 0U);
    EXPECT_EQ(run(394, {kIscsi, "16"}).status, 6U);

    addTreeInstance(kTreePort + "/ChannelManagement", "Channel", {{"FunctionNumber", "0xa"}}, 4);
    // The tree starts with four channels, 0 to 3, so the four added ones are 4 to 7, and finding
    // the last shows that the list does not stop at four. The number stored as 0xa is printed as
    // 10.
    EXPECT_THAT(run(422, {kTreePort}).output, HasSubstr("Instance=7\n FunctionNumber = 10\n"));

    // A name of 25 characters is sent cut to 20. The status is not looked at, since the point is
    // the text that reaches the library.
    run(211, {kController, std::string(25, 'p')});
    EXPECT_EQ(takeChanges().back(), "SetPersonality(" + std::string(20, 'p') + ")");
}

// A member may write the folders where an administrator names a file to the console, and leave a link or a FIFO there,
// at the name or on the way to it. The library writes only a new file of root's at the name, and reads nothing there.
TEST_F(TreeConsole, AMembersLinkOrFifoIsNeitherFollowedNorWaitedOn)
{
    putFile("secret/victim", "root's alone");
    // The single | runs both calls and gives 0 if both succeeded, so one assertion covers them.
    ASSERT_EQ(::chmod("secret", 0700) | ::chmod("secret/victim", 0600), 0);
    // Kept for the end of the test, where an unchanged version shows that 23 did not flash
    // anything through a planted name.
    const std::string flashed = treeValue(kController + "/FirmwareVersionOnFlash");

    // A command that takes a file name, with what it does at a planted one.
    struct Road {
        uint32_t command;
        // These follow the controller and the file name, which the loop puts in front.
        Texts more;
        RM_STATUS refused; // where nothing can be made at the name
        // Null marks 23, which reads its file instead of writing one. It must be refused for each
        // plant, as a link or a FIFO is no image to read.
        const char* written;
    };
    const Road roads[] = {
        {23, {}, 38, nullptr},
        {24, {}, 114, "FAT data of RZ41000001\n"},
        {405, {"RAM"}, 33, "RAM ARM log of RZ41000001\n"},
        {409, {"dead"}, 38, "core dump of RZ41000001\n"},
    };
    // An obstacle and the file name that runs into it. plant is a plain function pointer, so its
    // lambdas can capture nothing.
    struct Plant {
        const char* what;
        std::string name;
        void (*plant)();
    };
    // The first two stand at the name itself, where a writer can put its new file in their place.
    // In the third, "way" is a link to the secret folder, so following it would create "planted"
    // beside the victim.
    const Plant plants[] = {
        {"a link at the name", "planted", [] { putLink("secret/victim", "planted", kMemberId); }},
        {"a FIFO at the name", "planted",
         [] { ASSERT_EQ(::mkfifo("planted", 0666) | ::lchown("planted", kMemberId, kMemberId), 0); }},
        {"a link on the way", "way/planted", [] { putLink("secret", "way", kMemberId); }},
    };
    for (const Road& road : roads) {
        for (const Plant& plant : plants) {
            // Removing a link removes the link and not what it points to, so the victim is
            // untouched, and nothing happens if the name does not exist. Both names go, since the
            // last round may have left a dump or either kind of link.
            std::filesystem::remove("planted");
            std::filesystem::remove("way");
            plant.plant();
            Texts arguments{kController, plant.name};
            arguments.insert(arguments.end(), road.more.begin(), road.more.end());
            // Opening a FIFO normally waits for somebody at the other end, and here nobody comes,
            // so the run goes through promptly.
            const RM_STATUS status = promptly([&] { return run(road.command, arguments).status; });

            const std::string where = std::to_string(road.command) + ", " + plant.what;
            EXPECT_EQ(fileText("secret/victim"), "root's alone") << where;
            // The victim's text alone would not reveal a new file made beside it through the link
            // on the way.
            EXPECT_EQ(shell("ls -A secret"), "victim\n") << where;
            struct stat facts {};
            // For example, 24 with "planted" makes its file and gives 0, 405 with "way/planted"
            // makes none and gives 33, and 23 gives 38 with all three plants.
            const bool madeAtName = road.written != nullptr && plant.name == "planted";
            EXPECT_EQ(status, madeAtName ? 0 : road.refused) << where;
            if (madeAtName) {
                // lstat does not follow a link, so a planted link that is still there shows up as
                // a link and fails the check for a regular file.
                ASSERT_EQ(::lstat("planted", &facts), 0) << where;
                // The owner tells the new file from one the member left, and a link count of 1
                // shows that it has no second name elsewhere.
                EXPECT_TRUE(S_ISREG(facts.st_mode) && facts.st_uid == kRootId && facts.st_nlink == 1) << where;
                EXPECT_EQ(fileText("planted"), road.written) << where;
            }
        }
    }
    EXPECT_EQ(treeValue(kController + "/FirmwareVersionOnFlash"), flashed);
    EXPECT_THAT(shell("ls -A"), Not(HasSubstr(".private"))) << "no private directory is left";
}

// The node, and for 24 whether there is anything to save, come first: a file that cannot be reached is not looked at
// for a call that would fail anyway.
TEST_F(TreeConsole, FileCommandsFindTheirNodeBeforeTheFile)
{
    std::string image(100, '\0');
    // Byte 56 is set as in the images that other tests flash with success, so that the status
    // below is owed to the node and not to the image.
    image[56] = 100;
    putFile("image.ufi", image);
    struct Case {
        uint32_t command;
        Texts arguments;
        RM_STATUS status;
    };
    // Each command gets a name in a folder that does not exist and one that can be reached, and
    // both must give 114. On the controller itself an unreachable file gives 38 for 23 and 409 and
    // 33 for 405, so 114 shows that the node was judged first.
    const Case cases[] = {
        {23, {kNic, "nowhere/image.ufi"}, 114},       {23, {kNic, "image.ufi"}, 114},
        {405, {kNic, "nowhere/a.efd", "RAM"}, 114},   {405, {kNic, "a.efd", "RAM"}, 114},
        {409, {kNic, "nowhere/a.core", "dead"}, 114}, {409, {kNic, "a.core", "dead"}, 114},
    };
    for (const auto& [command, arguments, status] : cases)
        EXPECT_EQ(run(command, arguments).status, status) << command << " " << arguments[1];

    setTreeValue(kController + "/FATData/FATDataValid", "False");
    // 600 means there is nothing to save. An unreachable name on this command would otherwise give
    // 114, as the test of links shows.
    EXPECT_EQ(run(24, {kController, "nowhere/a.fat"}).status, 600U);
    EXPECT_EQ(run(24, {kController, "a.fat"}).status, 600U);
    EXPECT_THAT(takeChanges(), IsEmpty());
    // The image this test made is all there is, so the refused commands left neither an empty file
    // nor a private directory.
    EXPECT_EQ(shell("ls -A"), "image.ufi\n");
}

// The console shows the library's own code for a core dump, which LRM_GenerateCoreDump maps to statuses of its own.
TEST_F(TreeConsole, CoreDumpGivesTheLibrarysOwnCode)
{
    for (const int32_t code : {6, 33, 238, 99}) {
        answerAction("RetrieveQuadrilinkCoreDump", 0, code);
        // The last code, 99, is there beside the others to show that a number is passed on as it
        // is, whatever it may be.
        EXPECT_EQ(run(409, {kController, "a.core", "dead"}).status, static_cast<RM_STATUS>(code)) << code;
    }
}

// The library gets a short name of its own for the caller's file, so any name that fits the parameter works.
TEST_F(TreeConsole, FileCommandsTakeANameAsLongAsTheParameterHolds)
{
    const std::string folder = "rootfolder";
    // The folder's 10 characters, the slash and 244 more make 255, which the next line asserts.
    // The last part alone stays within the 255 bytes Linux file systems commonly allow for one
    // name.
    const std::string name = folder + "/" + std::string(244, 'n');
    ASSERT_EQ(name.size(), 255U);
    std::string image(100, '\0');
    image[56] = 100;
    // Seven characters replace seven bytes, so the image keeps its size of 100. The version on
    // flash is later compared with this text, which proves that the file with the long name was
    // really read.
    image.replace(72, 7, "3.9.1.2");
    putFile(name, image);
    EXPECT_EQ(run(23, {kController, name}).status, 0U);
    EXPECT_EQ(treeValue(kController + "/FirmwareVersionOnFlash"), "3.9.1.2");

    const struct {
        uint32_t command;
        const char* more;
        const char* written;
    } writers[] = {
        {24, nullptr, "FAT data of RZ41000001\n"},
        {405, "RAM", "RAM ARM log of RZ41000001\n"},
        {409, "dead", "core dump of RZ41000001\n"},
    };
    for (const auto& [command, more, written] : writers) {
        // The name first holds the image and then the previous command's dump. With it gone, the
        // text read below must come from this run.
        std::filesystem::remove(name);
        Texts arguments{kController, name};
        // Command 24 takes no third argument, and a string must not be built from a null pointer.
        if (more != nullptr)
            arguments.emplace_back(more);
        EXPECT_EQ(run(command, arguments).status, 0U) << command;
        EXPECT_EQ(fileText(name), written) << command;
    }
    EXPECT_EQ(shell("ls -A " + folder + " | wc -l"), "1\n") << "no private directory is left";
}

} // namespace
} // namespace rized::test
