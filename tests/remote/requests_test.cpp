// The frames of the RRM_ requests, and how they read their answers.
#include "base/text.h"
#include "frame/repository.h"
#include "support/at_once.h"
#include "support/files.h"
#include "support/host.h"
#include "support/kernel_setting.h"
#include "wire.h"

#include <rized/remote.h>

#include <unistd.h>

namespace rized::test {
namespace {

using testing::ElementsAre;

constexpr HBA_NAME kTargetPort{{0x10, 0x00, 0x00, 0x00, 0x7e, 0x01, 0x02, 0x03}};

struct Requests : testing::Test {
    void SetUp() override { clientRepository = "repository/"; }

    Bytes nextPlain(size_t size, const std::string& code, Patches patches)
    {
        patches.insert(patches.begin(), {{0, "02000000 0a102000" + code + "4000"}, {104, "0000007e"}});
        return numbered(frameOf(size, patches));
    }

    Bytes nextWithPreamble(size_t size, const std::string& code, Patches patches = {})
    {
        patches.insert(patches.begin(), {{0, "03000000 0a102400" + code + "4000"}, {240, "0000007e"}});
        return numbered(frameOf(size, patches));
    }

    Bytes numbered(Bytes frame)
    {
        frame[23] = ++lastId;
        return frame;
    }

    RM_STATUS sendFile(const char* file, const std::string& resource = "fw.all") const
    {
        return RRM_SendSoftwareResource(handle, kTargetPort, resource.c_str(), file, 0);
    }

    ScriptedHost host{always(acceptOf(116, {{108, "01020304"}}))};
    const HBA_NAME handle = directHandle();
    const RM_IP_INFO address = ipAddress("127.0.0.1");
    const std::string names = "100000007e010203 ff01" + hostOrder(kPort, 2) + "7f000001";
    uint8_t lastId = 0;
};

TEST_F(Requests, EchoTestSendsEachPattern)
{
    const std::string patterns[] = {hostOrder(0) + hostOrder(1), "00010203040506070809",
                                    hostOrder(0xA1B2C3D4) + hostOrder(0xA1B2C3D4), ""};
    for (uint32_t pattern = 0; pattern < 4; ++pattern) {
        RM_CT_TEST_PARAMS params{.DataLength = 10, .Pattern = pattern, .PatternWord = 0xA1B2C3D4, .Sequence = 7};
        EXPECT_EQ(RRM_Test(handle, kTargetPort, &params), 0U);
        EXPECT_EQ(params.Sequence, 8U);
        EXPECT_THAT(host.takeRequests(),
                    ElementsAre(nextPlain(132, "01ff", {{108, "0000000a 00000000 00000007" + patterns[pattern]}})));
    }

    RM_CT_TEST_PARAMS endless{.DataLength = 0xFFFFFF90};
    EXPECT_EQ(RRM_Test(handle, kTargetPort, &endless), 4U);
    EXPECT_TRUE(host.takeRequests().empty());
}

TEST_F(Requests, EchoTestFailsUnlessTheComparedBytesComeBackInverted)
{
    const std::pair<Bytes, RM_STATUS> cases[] = {{acceptOf(124, {{120, "fffefd77"}}), 0},
                                                 {acceptOf(124, {{120, "fffe02fc"}}), 1},
                                                 {acceptOf(122, {{120, "fffe"}}), 1},
                                                 {acceptOf(20'000), 1}};
    for (const auto& [answer, status] : cases) {
        host.setScript(always(answer));
        RM_CT_TEST_PARAMS params{.DataLength = 4, .ResponseLength = 3, .Pattern = 1};
        EXPECT_EQ(RRM_Test(handle, kTargetPort, &params), status);
    }

    host.setScript(always(Bytes(20'000, 0xFF)));
    RM_CT_TEST_PARAMS moreThanTheRoom{.DataLength = 15'000, .ResponseLength = 15'000, .Pattern = 3};
    EXPECT_EQ(RRM_Test(handle, kTargetPort, &moreThanTheRoom), 0U);
}

TEST_F(Requests, FileTransferAnnouncesAndThenNumbersItsFragments)
{
    putFile("repository/odd", std::string(9080, 'a') + "bcd");
    putFile("repository/even", std::string(9080, 'a'));
    for (const std::string tail : {"626364", ""}) {
        ASSERT_EQ(sendFile(tail.empty() ? "even" : "odd"), 0U);
        const std::vector<Bytes> expected{
            nextPlain(176, "0133", {{138, hostOrder(39, 2)}, {168, digitsOf("fw.all")}}),
            nextPlain(136, "0133", {{108, "00000001 00000001"}}) + Bytes(9080, 'a'),
            nextPlain(tail.empty() ? 136 : 140, "0133", {{108, "00000003 00000002"}, {136, tail}}),
        };
        EXPECT_EQ(host.takeRequests(), expected);
    }
}

TEST_F(Requests, FileTransferEndsAtARejectOrAReadError)
{
    putFile("repository/large", std::string(30'000, 'a'));
    for (const size_t rejected : {1, 3}) {
        host.setScript(
            [=, count = 0U](const Bytes&) mutable { return ++count == rejected ? rejectOf("ff0001") : acceptOf(16); });
        EXPECT_EQ(sendFile("large"), 1U);
        EXPECT_EQ(host.takeRequests().size(), rejected);
    }
    // A file of the process's memory opens, and its first page cannot be read.
    putFile("repository/unreadable", "");
    shell(formatText("mount --bind /proc/%d/mem repository/unreadable", ::getpid()));
    host.setScript(always(acceptOf(16)));
    EXPECT_EQ(sendFile("unreadable"), 199U);
    EXPECT_EQ(host.takeRequests().size(), 1U);
}

// Not even root's own link at the name is followed, and a member's link to a directory on the way stops the transfer.
// Nor is a file with a second name sent, which a member could have given any file where the kernel leaves hard links
// unprotected.
TEST_F(Requests, FileTransferSendsNoLinkNorDirectoryAndWaitsOnNoFifo)
{
    putFile("private", "x");
    putFile("elsewhere/file", "x");
    shell("mkdir -p repository/directory; mkfifo repository/fifo; ln private repository/second");
    putLink("../private", "repository/link", kMemberId);
    putLink("../private", "repository/roots", kRootId);
    putLink("../elsewhere", "repository/way", kMemberId);
    for (const std::string name : {"link", "roots", "way/file", "fifo", "directory", "second"}) {
        const auto send = [&] {
            RM_STATUS status = RM_STATUS_OK;
            outputOf([&] { status = sendFile(name.c_str()); });
            return status;
        };
        EXPECT_EQ(resultAtOnce(send, {"repository/fifo"}), 200U) << name;
    }
    EXPECT_TRUE(host.takeRequests().empty());
}

TEST_F(Requests, FileTransferSendsOnlyWhatLiesInTheRepository)
{
    putFile("private", "x");
    putFile("repository/sub/a..b", "x");
    for (const std::string& name :
         std::vector<std::string>{"missing", "../private", "sub/../../private", std::string(5000, 'n')})
        EXPECT_EQ(outputOf([&] { EXPECT_EQ(sendFile(name.c_str()), 200U); }),
                  "\nFile Open Error:   file=repository/" + name);
    EXPECT_EQ(sendFile("sub/a..b", std::string(9216 - 168, 'r')), 4U);
    EXPECT_TRUE(host.takeRequests().empty());
    EXPECT_EQ(sendFile("sub/a..b", std::string(9216 - 169, 'r')), 0U);

    clientRepository.clear(); // as before LRM_InitLib
    EXPECT_EQ(outputOf([&] { EXPECT_EQ(sendFile("/etc/passwd"), 200U); }), "\nFile Open Error:   file=/etc/passwd");
}

// Where hard links are unprotected, a member can give any file of the host a name in the repository that outlives its
// first. The transfer then sends only what every account may read, or what the library itself wrote there.
struct UnprotectedHost : testing::Test {
    // The repository is a folder that the groups may write, where the library marks what it writes.
    void SetUp() override
    {
        clientRepository = "repository/";
        shell("mkdir -p repository; chmod 775 repository");
    }

    // Before the scripted host starts its thread.
    const KernelSetting protection{"/proc/sys/fs/protected_hardlinks", "0"};
    ScriptedHost host{always(acceptOf(16))};
};

TEST_F(UnprotectedHost, TransferSendsWhatEveryoneMayReadOrWhatTheLibraryWroteThere)
{
    // A 0640 file of another group, of which only the member's name is left once the first is written over.
    putFile("/root/shadow", "secret");
    shell("chgrp 42 /root/shadow; chmod 640 /root/shadow; mkdir -p repository; ln /root/shadow repository/second");
    putFile("/root/shadow.new", "new");
    shell("mv /root/shadow.new /root/shadow");
    putFile("repository/shut", "secret");
    shell("chmod 644 repository/shut; setfacl -m u:2001:--- repository/shut");
    putFile("repository/open", "anyone's");
    shell("chmod 644 repository/open");
    putFile("/root/private/site.prg", "root's image");
    shell("chmod 600 /root/private/site.prg");
    ASSERT_EQ(importIntoRepository("/root/private/site.prg"), 0U);
    ASSERT_EQ(shell("stat -c %a repository/site.prg"), "640\n");

    const std::pair<const char*, RM_STATUS> files[] = {{"second", 200}, {"shut", 200}, {"open", 0}, {"site.prg", 0}};
    for (const auto& [name, status] : files) {
        outputOf([&] {
            EXPECT_EQ(RRM_SendSoftwareResource(directHandle(), kTargetPort, "fw.all", name, 0), status) << name;
        });
        EXPECT_EQ(host.takeRequests().empty(), status != 0) << name;
    }
}

// An imported copy is the library's own only where no other account chose the file that it was read from: one in a
// folder that anyone may write may be a member's name for any file of the host, and is not imported at all unless
// every account may read it. Nor is one with two names, where one of them may be elsewhere.
TEST_F(UnprotectedHost, TransferSendsAnImportOnlyAsTheFileItWasReadFrom)
{
    putFile("/root/shadow", "secret");
    shell(
        "chgrp 42 /root/shadow; chmod 640 /root/shadow; mkdir -p -m 1777 incoming; ln /root/shadow incoming/linked.prg");
    putFile("/root/other", "secret");
    shell("chgrp 42 /root/other; chmod 640 /root/other; ln /root/other incoming/outlived.prg");
    putFile("/root/other.new", "new");
    shell("mv /root/other.new /root/other");
    putFile("incoming/open.prg", "anyone's");
    shell("chmod 644 incoming/open.prg");
    putFile("/root/private/both.prg", "root's image");
    shell("chmod 600 /root/private/both.prg; ln /root/private/both.prg /root/private/twice.prg");
    putFile("/root/private/once.prg", "root's image");
    shell("chmod 600 /root/private/once.prg");

    struct Import {
        const char* path;
        RM_STATUS imported;
        RM_STATUS sent;
    };
    const Import files[] = {{"incoming/linked.prg", 1, 200},    {"incoming/outlived.prg", 1, 200},
                            {"incoming/open.prg", 0, 0},        {"/root/private/twice.prg", 1, 200},
                            {"/root/private/both.prg", 1, 200}, {"/root/private/once.prg", 0, 0}};
    for (const auto& [path, imported, status] : files) {
        EXPECT_EQ(importIntoRepository(path), imported) << path;
        const std::string name = std::string{path}.substr(std::string_view{path}.rfind('/') + 1);
        outputOf([&] {
            EXPECT_EQ(RRM_SendSoftwareResource(directHandle(), kTargetPort, "fw.all", name.c_str(), 0), status) << path;
        });
        EXPECT_EQ(host.takeRequests().empty(), status != 0) << path;
    }
}

TEST_F(Requests, ForAnAdapterCarryBothNames)
{
    uint32_t result = 0;
    EXPECT_EQ(RRM_QueryHBA(handle, kTargetPort), 0U);
    EXPECT_EQ(RRM_DownloadFirmware(handle, kTargetPort, "fw.all", 0x0A), 0U);
    EXPECT_EQ(RRM_DiagDownloadFirmware(handle, kTargetPort, "fw.all", 0x11223344, &result), 0U);
    EXPECT_EQ(result, 0x01020304U);
    const std::vector<Bytes> expected{
        nextPlain(128, "0151", {{112, names}}),
        nextPlain(168, "0123",
                  {{6, "60"}, {108, "0000000a" + names}, {130, hostOrder(39, 2)}, {160, digitsOf("fw.all")}}),
        nextPlain(148, "012c", {{112, names + hostOrder(0x11223344) + hostOrder(6) + digitsOf("fw.all")}}),
    };
    EXPECT_EQ(host.takeRequests(), expected);
}

TEST_F(Requests, DownloadReadsItsRejectByTheControlWord)
{
    const struct {
        uint32_t control;
        const char* codes;
        const char* remoteStatus;
        RM_STATUS status;
    } cases[] = {{0, "ff0003", "", 151},       {0, "ff0008", "", 207},         {0, "ff0013", "", 150},
                 {0, "ff0014", "", 149},       {0, "ff0015", "", 148},         {0, "ff0018", "", 247},
                 {0, "ff0103", "", 1},         {0, "010003", "", 1},           {8, "ff0003", "", 1},
                 {0, "ff0017", "000000c2", 1}, {8, "ff0017", "000000c2", 194}, {8, "ff0017", "", 1}};
    for (const auto& each : cases) {
        host.setScript(always(rejectOf(each.codes, {{108, each.remoteStatus}})));
        EXPECT_EQ(RRM_DownloadFirmware(handle, kTargetPort, "f", each.control), each.status) << each.codes;
    }
    EXPECT_EQ(RRM_QueryHBA(handle, kTargetPort), 0U);
}

TEST_F(Requests, OtherRejectsCarryTheRemoteStatus)
{
    const std::pair<Bytes, RM_STATUS> cases[] = {{rejectOf("010000"), 2},
                                                 {rejectOf("ff0001", {{112, "00000131"}}), 305},
                                                 {rejectOf("ff0001"), 1},
                                                 {rejectOf("090000", {{112, "00000131"}}), 1}};
    for (const auto& [answer, status] : cases) {
        host.setScript(always(answer));
        uint32_t result = 77;
        EXPECT_EQ(RRM_DiagDownloadFirmware(handle, kTargetPort, "f", 0, &result), status);
        EXPECT_EQ(result, 77U);
        EXPECT_EQ(RRM_RegisterWithManagementHost(address, "me", 0), status);
        EXPECT_EQ(RRM_GetHostIpAddrs(address, nullptr, nullptr), status);
    }
}

TEST_F(Requests, ForAHostLeaveRoomForThePreamble)
{
    EXPECT_EQ(RRM_RegisterWithManagementHost(address, "me", 0), 0U);
    EXPECT_EQ(RRM_RegisterWithManagementHost(address, std::string(70, 'h').c_str(), 9), 0U);
    EXPECT_EQ(RRM_GetHostIpAddrs(address, nullptr, nullptr), 0U);
    const std::vector<Bytes> expected{
        nextWithPreamble(316, "0460", {{252, digitsOf("me")}}),
        nextWithPreamble(316, "0460", {{248, hostOrder(1) + digitsOf(std::string(64, 'h'))}}),
        nextWithPreamble(248, "0461"),
    };
    EXPECT_EQ(host.takeRequests(), expected);
}

TEST_F(Requests, AddressListIsCopiedOnlyWhenItArrivedAndFits)
{
    const struct {
        const char* reported;
        size_t sentBytes;
        uint32_t room;
        RM_STATUS status;
        uint32_t count;
    } cases[] = {{"00000003", 60, 3, 0, 3},         {"00000003", 60, 2, 7, 3},       {"00000003", 59, 4, 1, 4},
                 {"ffffffff", 0, 4, 7, UINT32_MAX}, {"000001c1", 8980, 500, 1, 500}, {"00000000", 0, 4, 0, 0}};
    for (const auto& each : cases) {
        host.setScript(always(acceptOf(252, {{248, each.reported}}) + Bytes(each.sentBytes, 0xAB)));
        std::vector<RM_IP_INFO> table(each.room);
        uint32_t count = each.room;
        EXPECT_EQ(RRM_GetHostIpAddrs(address, &count, table.data()), each.status) << each.reported;
        EXPECT_EQ(count, each.count);
        EXPECT_EQ(std::ranges::count(bytesOf(std::span{table}), 0xAB), each.status == 0 ? 20 * count : 0);
    }
}

} // namespace
} // namespace rized::test
