// featuremgmt.log and cnaboardmgmt.log.
#include "base/file.h"
#include "base/text.h"
#include "questions.h"
#include "support/files.h"
#include "support/peer.h"

#include <filesystem>

namespace rized::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Checks the text of two debug logs: one written when capabilities are asked and one written on
// each discovery. The expected fragments are compared byte for byte, so uneven spacing and mixed
// number bases in them are part of the format. For the first log, which depends on options read at
// load, the questions run in a peer started after rm.conf has been written. The second log is
// produced in the test's own process, and further discoveries must start it anew.
const std::string kFeatureLog = "/usr/sbin/qvmanager/featuremgmt.log";
const std::string kBoardLog = "/usr/sbin/qvmanager/cnaboardmgmt.log";

// Builds a banner as the logs print it: a line of stars, then a star, the words and the same row
// of stars. The closing row follows the words without a line break unless the words bring one.
std::string comment(const std::string& words)
{
    // Parentheses are needed here. With braces the string would hold the two characters with the
    // codes 53 and 42.
    const std::string stars(53, '*');
    return stars + "\n*" + words + stars + "\n";
}

PEER(AsksTwice)
{
    startLibrary();
    // The first question builds the whole list and logs it; the second is answered from that list
    // and logged as cached.
    EXPECT_EQ(answer(portName(1), 12), 1);
    EXPECT_EQ(answer(portName(1), 0), 255);
}

TEST(FeatureLog, IsWrittenOnlyWhenTheOptionsAskForItAtLoad)
{
    // With this driver the log is expected to show the version 4 information call returning 1, so
    // the failed attempt is recorded too.
    sim::installHost(adapters({{{"kind", "orvela"}, {"driver", {{"newestInfo", 2}}}}}));
    // This option line alone produces no log. With the two lines written further down the same
    // questions do.
    putFile("/usr/sbin/qvmanager/rm.conf", "LOG_MODE=0x8000\n");
    EXPECT_TRUE(runPeer("AsksTwice"));
    EXPECT_FALSE(fileExists(kFeatureLog));

    putFile("/usr/sbin/qvmanager/rm.conf", "DBG_MODE=0\nLOG_MODE=0x00008000\n");
    // The older text has to vanish, since the log must start with its own heading, and the
    // existing file must end up readable and writable by its owner alone.
    putFile(kFeatureLog, "an older log");
    EXPECT_TRUE(runPeer("AsksTwice"));
    EXPECT_EQ(std::filesystem::status(kFeatureLog).permissions(), std::filesystem::perms{0600});

    const std::string log = fileText(kFeatureLog);
    EXPECT_THAT(log, StartsWith(std::string(51, '~') + "\n HBA Feature Management \n Run date: "));
    EXPECT_THAT(log, HasSubstr(comment("[InitFeatureList]m_bInit: false. m_AdapterCount = 2")));
    EXPECT_THAT(log, HasSubstr("[InitFeatureList]NQD_GetDrvInfo (v4)returned: 1 for board: 1\n"));
    // The port number is dumped before it is known: 4294967295 is 0xFFFFFFFF in decimal.
    EXPECT_THAT(log, HasSubstr("Board           : 1\nPort Number     : 4294967295\nPort Name       : 0\n"
                               "Is Init         : 0\nm_DevId         : 8330\nm_VendorId      : 7a5e\n"));
    EXPECT_THAT(log, HasSubstr("m_drvType       : 10\nm_HbaName       : 10:00:00:00:7e:00:01:01\n"));
    EXPECT_THAT(log, HasSubstr("[GetHbaFeatureList] Board 1\ntag[reset:1]:1\n"));
    // The end of the log shows both paths: tag 12 is answered at once after the list ending in tag
    // 450, and tag 0 from the cache.
    EXPECT_THAT(log, testing::EndsWith("tag[fec_enable:450]:0\n[GetHbaFeature] Board 1\ntag[beacon:12]:1\n"
                                       "[GetHbaFeature] Cached. Board 1\ntag[notfound:0]:255\n"));
}

TEST(BoardLog, ReportsEachDiscoveryAfresh)
{
    // The second controller is dead. It still counts as one of two, but its properties fail with
    // error 1 and all the port counts come from the first.
    startOn(adapters({"nerith", withNodes("osvanda", {{"ControllerStatus", "Dead"}})}));
    const std::string log = fileText(kBoardLog);
    // Board numbers of these functions start at 256, so 0x101 is the second iSCSI function. Its
    // six address bytes are padded with two zero bytes to a full name.
    for (const std::string& part : std::vector<std::string>{
             "\n CNA Board Management \n",
             "Number of Wavebreakers=  2\n",
             "[InitWavebreakerMgmt]GetWaveProps failed. Error= 1\n .WaveTag= 0x",
             "CNA port count (iSCSI+NIC)   : 4\nFCoE port count              : 2\n",
             "SerialNumber    : RZ41000001\nBaseMACAddr     : 00007e010000\n",
             "Port type: iSCSI \n\n  Phys. HBA Tag  : 0x",
             "  PortSpeed      : 4\n  PortMaxSpeed   : 4\n",
             "  Bus            : 3 ,Device: 0 ,Function: 4\n",
             "    Virtual Board #: 0x101\n    HBA Name(Log)  : 00:00:7e:01:00:05:00:00\n\n",
             "  FCoEWWPN  : 10:00:00:00:7e:00:01:01\n  InstanceNumber : 1\n  (Tvn) Board #  : 1\n",
             "Physical Port: 1\n   NIC count: 1\n",
             comment("CnaBoardNumMap dump...") + "first:0 .second: 10:00:00:00:7e:00:01:00\n",
         })
        EXPECT_THAT(log, HasSubstr(part));

    // Without the daemon the discovery fails and leaves a new log: the error is in it and the
    // ports of the earlier run are not.
    stopTreeDaemon();
    EXPECT_EQ(TvnInitCNAMgmt(1), 1U);
    EXPECT_THAT(fileText(kBoardLog), HasSubstr("[InitWavebreakerMgmt]MAL_QUNA_Init failed. Error= 114\n"));
    EXPECT_THAT(fileText(kBoardLog), Not(HasSubstr("Port type")));
}

TEST(BoardLog, GivesTheBaseMacAddressInTwelveDigits)
{
    // The higher address comes first, so the base address must be the lowest one and not the first
    // found. Its leading zero would be lost if the number were printed without padding.
    const Json nodes{{"NICPhysicalHBA0", {{"PermanentMACAddress", "02-11-22-33-44-66"}}},
                     {"NICPhysicalHBA1", {{"PermanentMACAddress", "02-11-22-33-44-55"}}}};
    startOn(adapters({withNodes("nerith", nodes)}));
    EXPECT_THAT(fileText(kBoardLog), HasSubstr("\nBaseMACAddr     : 021122334455\n"));
}

TEST(BoardLog, WordsEachFailedListingOfAControllerInItsOwnWay)
{
    sim::installHost(adapters({"nerith"}));
    // Each listing fails on its own, so one discovery yields all three messages.
    for (const char* group : {"PortDiscoveryAndConfiguration", "iSCSIPhysicalHBA", "NICPhysicalHBA"})
        sim::failCalls({"QUNA_get_valid_instances", {{"name", group}}});
    startLibrary();

    const QunaTag controller = treeTag(kController);
    // The same controller tag appears in hexadecimal in two of the messages and in decimal in the
    // iSCSI one.
    const std::string inHex = formatText("%x\n", controller);
    const std::string log = fileText(kBoardLog);
    EXPECT_THAT(log, HasSubstr("[InitPhysicalPortMgmt]MAL_EnumerateHbas (MAL_GID_PortDiscoveryAndConfiguration) "
                               "failed. Error= 114\n .WaveTag tag= 0x" +
                               inHex));
    EXPECT_THAT(log, HasSubstr("[InitiSCSIMgmt]MAL_EnumerateHbas (MAL_GID_iSCSIPhysicalHBA)failed. Error= 114\n"
                               " .WaveTag= " +
                               std::to_string(controller) + "\n"));
    EXPECT_THAT(log, HasSubstr("[InitNICMgmt]MAL_EnumerateHbas (MAL_GID_NicPhysicalHBA) failed. Error= 114\n"
                               " .WaveTag= 0x" +
                               inHex));
}

TEST(BoardLog, IsDoneWithoutWhenItCannotBeOpened)
{
    sim::installHost(adapters({"nerith"}));
    // A directory under the log's name makes opening it for writing fail. Discovery has to go on
    // regardless.
    std::filesystem::create_directory(kBoardLog);
    startLibrary();
    EXPECT_EQ(answer(kNic0, 402), 1);
}

} // namespace
} // namespace rized::test
