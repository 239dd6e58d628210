// The operating-system text, the daemons, and the small checks and conversions.
#include "base/text.h"
#include "core/daemons.h"
#include "frame/board_vpd.h"
#include "frame/daemons.h"
#include "frame/host_endian.h"
#include "frame/operating_system.h"
#include "frame/wwn_checks.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"
#include "support/peer.h"

#include <filesystem>

namespace rized::test {
namespace {

// Tests first plant what the helpers read, such as release files, processes or byte strings, then
// compare the answers with fixed values. Order matters: the case without a release file precedes
// the first putFile, impostor processes start before the real daemons, and one count passes
// through the Quna calls. The later tests need only literal names, lists and bytes.
TEST(OperatingSystem, DistributionTags)
{
    // No release file gives nullopt, which differs from the empty tag that the last row expects of
    // an unrecognised one.
    EXPECT_EQ(GetLinuxDistribution(), std::nullopt);
    const std::array<const char*, 3> cases[] = {
        {"/etc/SuSE-release", "SUSE Linux Enterprise Server 11 (ppc64)\nVERSION = 11\nPATCHLEVEL = 2\n", "SL11.2"},
        {"/etc/SuSE-release", "VERSION = 12.3\n", "SL12.3."},
        {"/etc/redhat-release", "Red Hat Enterprise Linux Server release 6.4 (Santiago)\n", "RH6.4"},
        {"/etc/redhat-release", "Red Hat Enterprise Linux Server release 5 (Tikanga)\n", "RH5.5"},
        {"/etc/redhat-release", "Fedora release 18\n", "RH."},
        {"/etc/redhat-release", "XenServer release 6.2.0\n", "XenSrv"},
        {"/etc/redhat-release", "a b c d e f 1234.567\n", ""},
    };
    // The loop never removes the SuSE file, so the Red Hat rows also need their file to win over
    // it.
    for (const auto& [file, content, tag] : cases) {
        putFile(file, content);
        EXPECT_EQ(GetLinuxDistribution(), tag) << content;
    }
}

TEST(OperatingSystem, TheTextNamesSystemTagAndRelease)
{
    putFile("/etc/redhat-release", "XenServer\n");
    const std::string text = CRM_GetOsVersionStr();
    const std::string release{trim(shell("uname -r"))};
    EXPECT_THAT(text, testing::MatchesRegex("Linux XenSrv [a-z0-9_]+ .*"));
    // The release is expected only if the whole text stays under 64 characters: after a
    // 20-character start, 43 more fit, but with 44 the text ends at the space.
    EXPECT_THAT(text, testing::EndsWith(text.rfind(' ') + 1 + release.size() < 64 ? release : " "));
}

TEST(Daemons, OnlyAChildOfInitCounts)
{
    std::filesystem::copy_file("/bin/sleep", "vadadorivo");
    // A name made to look like the start of a daemon's stat line.
    std::filesystem::copy_file("/bin/sleep", "quna2d) S 1 ");
    const Child impostor{{"/bin/sh", "-c", "./vadadorivo 600 & './quna2d) S 1 ' 600 & wait"}};
    // Without this wait the zeros below could pass merely because neither impostor had started
    // yet.
    ASSERT_TRUE(
        eventually([] { return shell("cat /proc/[0-9]*/comm 2>&1 | grep -c 'vadadorivo\\|quna2d'; true") == "2\n"; }));
    EXPECT_EQ(GetViVerivaPid(), 0);
    // Its stat line holds "(quna2d) S 1 ) S" and then the real parent, so stopping at the first
    // parenthesis would misread init as the parent.
    EXPECT_EQ(GetQunaPid(), 0);

    const pid_t server = sim::startDaemon("vadadorivo");
    const pid_t quna = sim::startDaemon("quna2d");
    EXPECT_EQ(GetViVerivaPid(), server);
    EXPECT_EQ(GetQunaPid(), quna);
}

TEST(Daemons, TheWaitForQunaIsBounded)
{
    uint32_t count = 0;
    EXPECT_EQ(SynchWithQuna(QunaSynch::WaitForBoards, count), 0U);
    EXPECT_EQ(sleptSoFar(), 0s);

    sim::startDaemon("quna2d");
    EXPECT_EQ(SynchWithQuna(QunaSynch::WaitForBoards, count), 1U);
    // The call before slept 0s, so this total belongs to the second call alone.
    EXPECT_TRUE(sleptSoFar() >= 3s && sleptSoFar() <= 21s);

    startOn("default");
    EXPECT_EQ(SynchWithQuna(QunaSynch::RebuildModel, count), 0U);
    EXPECT_EQ(SynchWithQuna(QunaSynch::WaitForBoards, count), 0U);
    EXPECT_NE(count, 0U);
}

TEST(WwnChecks, Forms)
{
    for (const char* valid : {"1000ff", "20", "3f", "50", "c0", "d0", "e0", "ff"})
        EXPECT_EQ(ValidateWwn(nameFrom(valid)), 0U) << valid;
    for (const char* invalid : {"00", "1001", "1100", "40", "60", "bf"})
        EXPECT_EQ(ValidateWwn(nameFrom(invalid)), 5U) << invalid;
    EXPECT_TRUE(IsTavrinPort(nameFrom("100000007e123456")));
    EXPECT_FALSE(IsTavrinPort(nameFrom("100001007e123456")));
}

TEST(BoardVpd, ProgramTypeLists)
{
    // Numbers are hexadecimal and keep their low byte, so 1b2 matches 0xB2; the second T2 list is
    // not consulted, so 0x55 fails.
    constexpr std::string_view kList = "T2:0X12,13T3:4TFF:a0,1b2T2:55";
    for (const auto& [type, id] : {std::pair{2, 0x12}, {2, 0x13}, {3, 4}, {0xFF, 0xA0}, {0xFF, 0xB2}})
        EXPECT_TRUE(checkVPDProgType(kList, type, id)) << type << ':' << id;
    for (const auto& [type, id] : {std::pair{3, 0x12}, {5, 1}, {2, 4}, {2, 0}, {2, 0x55}})
        EXPECT_FALSE(checkVPDProgType(kList, type, id)) << type << ':' << id;

    // The 7 is character 256: reading 256 characters would match 7, and reading them all would
    // match 0x73.
    const std::string cutAtItsEnd = "T2:9" + std::string(251, ',') + "73";
    EXPECT_TRUE(checkVPDProgType(cutAtItsEnd, 2, 9));
    EXPECT_FALSE(checkVPDProgType(cutAtItsEnd, 2, 7));
    EXPECT_FALSE(checkVPDProgType(cutAtItsEnd, 2, 0x73));
}

TEST(HostEndian, Blocks)
{
    const Bytes source = hex("00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13");
    Bytes words(10, 0xEE);
    SwapDataBlock(words, source);
    // Only whole words are reversed; the two bytes left over keep their fill.
    EXPECT_EQ(words, hex("03020100 07060504 eeee"));

    Bytes sense(20, 0xEE);
    SwapScsiSenseBlock(sense, source);
    const ByteReader fields{sense, ByteOrder::Host};
    // The fields at 3 and 8 become host-order numbers, while bytes 12 to 17 are copied as they are
    // and the last two stay untouched.
    EXPECT_EQ(fields.u32At(3), 0x03040506U);
    EXPECT_EQ(fields.u32At(8), 0x08090A0BU);
    EXPECT_EQ(Bytes(sense.begin() + 12, sense.end()), hex("0c0d0e0f1011 eeee"));
}

} // namespace
} // namespace rized::test
