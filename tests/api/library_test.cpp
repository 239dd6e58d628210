// Status texts, versions and the import of files.
#include "base/process.h"
#include "base/text.h"
#include "core/locations.h"
#include "support/at_once.h"
#include "support/files.h"
#include "support/host.h"
#include "support/local_accounts.h"

#include <rized/rized.h>

#include <filesystem>
#include <map>

namespace rized::test {
namespace {

// Each line of the file is a status, a tab and its text, with \n for a line feed.
std::map<int32_t, std::string> publishedTexts()
{
    std::map<int32_t, std::string> texts;
    const std::string file = fileText(sim::sourcePath("tests/api/status_texts.tsv"));
    for (const std::string_view line : splitWords(file, "\n")) {
        std::string text{splitFields(line, '\t').at(1)};
        // The search resumes at the line feed just put in, which cannot match the two-character
        // pattern, so the loop ends.
        for (size_t at = 0; (at = text.find("\\n")) != std::string::npos;)
            text.replace(at, 2, "\n");
        // stoi stops at the tab, so the whole line can be passed: "12", a tab and a text give 12.
        texts[std::stoi(std::string{line})] = text;
    }
    return texts;
}

TEST(StatusString, ExactlyThePublishedStatusesHaveTheirTexts)
{
    // Not const, because the comparison below looks texts up with [], which adds an empty text for
    // an unpublished status. The contains check for a status therefore has to come before its
    // lookup.
    auto texts = publishedTexts();
    ASSERT_EQ(texts.size(), 201U);
    for (int32_t status = -1; status <= 9999; ++status) {
        // The old content shows that an unknown status, too, has its text written: the buffer must
        // end up empty, not "stale".
        char text[RM_STATUS_TEXT_SIZE] = "stale";
        EXPECT_EQ(RM_StatusString(status, text, sizeof text), texts.contains(status) ? 0U : 4U) << status;
        EXPECT_EQ(text, texts[status]);
    }
}

TEST(StatusString, CopiesLikeStrncpy)
{
    const std::pair<uint32_t, std::string> cases[] = {
        {0, {"\0#######", 8}}, {3, "Err#####"}, {5, "Error###"}, {7, {"Error\0\0#", 8}}};
    for (const auto& [size, expected] : cases) {
        // The filler shows which bytes were touched, and comparing all eight takes in the zeros.
        // With "Error", size 3 gives "Err" and size 5 the whole word, both without a terminating
        // zero; size 7 gives the word and two zeros.
        std::string buffer(8, '#');
        EXPECT_EQ(RM_StatusString(1, buffer.data(), size), 0U);
        EXPECT_EQ(buffer, expected);
    }
}

TEST(Versions, ATextIsCopiedWholeOrNotAtAll)
{
    const struct {
        uint32_t type, room;
        RM_STATUS status;
        uint32_t size;
        const char* text;
    } cases[] = {
        {101, 12, 0, 11, "10.0.727.65"}, {103, 11, 255, 11, "unset"}, {108, 16, 0, 5, "2.1a0"},
        {106, 16, 2, 16, "unset"},       {100, 16, 11, 16, "unset"},  {109, 16, 11, 16, "unset"},
    };
    for (const auto& row : cases) {
        char text[16] = "unset";
        uint32_t size = row.room;
        EXPECT_EQ(RM_GetVersion(row.type, text, &size), row.status) << row.type;
        EXPECT_EQ(size, row.size);
        EXPECT_STREQ(text, row.text);
    }
    uint32_t size = 16;
    EXPECT_EQ(RM_GetVersion(101, nullptr, &size), 4U);

    uint32_t major = 0;
    // Starts at 1 because the expected value is 0; a minor number that was never written would
    // show.
    uint32_t minor = 1;
    uint8_t build = 0;
    uint32_t revision = 0;
    RM_Revision(&major, &minor, &build, &revision);
    // The build number has only one byte, so 727 comes back as 727 - 512 = 215.
    EXPECT_EQ(std::tuple(major, minor, build, revision), std::tuple(10U, 0U, 215, 65U));
}

TEST(Versions, TheCompanionsAnswerOnceTheLibraryRuns)
{
    // Seven texts of 64 bytes in one block; the call gets only the address of the first and finds
    // the others by their distance from it.
    char slots[7][64];
    EXPECT_EQ(LRM_GetAllVersions(slots[0]), 0U);
    EXPECT_STREQ(slots[4], "Not Available");

    startOn("default");
    EXPECT_EQ(LRM_GetAllVersions(slots[0]), 0U);
    char text[64];
    EXPECT_STREQ(slots[2], "10.0.727.65");
    EXPECT_EQ(RM_GetNqdLibVer(text), 0U);
    EXPECT_STREQ(slots[3], text);
    EXPECT_EQ(RM_QunaVersion(text, sizeof text), 0U);
    EXPECT_STREQ(slots[4], text);
    // A room of just the text's length is one byte short, as the terminating zero needs its place.
    EXPECT_EQ(RM_QunaVersion(text, std::strlen(text)), 255U);
    EXPECT_STREQ(slots[6], "Not Available");
}

TEST(InstallDirectory, NeedsItsFullRoom)
{
    // The path has 20 characters, so 21 bytes are its full room; with 20 the call fails and leaves
    // the buffer alone.
    char text[21] = "unset";
    EXPECT_EQ(RM_GetAppInstallDirA(text, 20), 191U);
    EXPECT_STREQ(text, "unset");
    EXPECT_EQ(RM_GetAppInstallDirA(text, 21), 0U);
    EXPECT_STREQ(text, "/usr/sbin/qvmanager/");
}

TEST(Import, CopiesAllOfAFileOrNothing)
{
    startOn("empty");
    const std::string repository = "/usr/sbin/qvmanager/RMRepository/";
    const std::string copy = repository + "my_image.all";
    // With the directory gone, the first import has to make it.
    std::filesystem::remove(repository);

    putFile("my image.all", "first");
    EXPECT_EQ(RM_ImportHBAFileA("my image.all"), 0U);
    // This imports the copy onto itself under another spelling of its path. It must succeed and
    // keep the content, which would be lost if the target were emptied before the source was read.
    EXPECT_EQ(RM_ImportHBAFileUNIX((repository + "./my_image.all").c_str()), 0U);
    EXPECT_EQ(fileText(copy), "first");

    EXPECT_EQ(RM_ImportHBAFileA("missing.all"), 1U);
    EXPECT_EQ(RM_ImportHBAFileA("/etc"), 1U);

    limitDisk(repository, 4096);
    // A file of 1 MiB cannot fit on a disk limited to 4096 bytes, so the import fails midway; the
    // earlier copy must survive, and no partial file may stay beside it.
    putFile("my image.all", std::string(1 << 20, 'x'));
    EXPECT_EQ(RM_ImportHBAFileA("my image.all"), 200U);
    EXPECT_EQ(fileText(copy), "first");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator{repository}, {}), 2)
        << "the copy and the ballast of the disk";
}

TEST(Import, PutsAFileWhereALinkOrAFifoStoodAndReadsOnlyARegularFile)
{
    startOn("empty");
    const std::string copy = "/usr/sbin/qvmanager/RMRepository/image.all";
    putFile("/root/secret", "root's");
    putFile("image.all", "image");
    // A link under the name of the copy is replaced and never written through, whoever made it.
    for (const char* planted : {"ln -s /root/secret $copy", "ln -s /root/secret $copy; chown -h 4001 $copy",
                                "ln -s /root/missing $copy; chown -h 4001 $copy", "mkfifo $copy"}) {
        shell("copy=" + copy + "; rm -f $copy; " + planted);
        EXPECT_EQ(resultAtOnce([] { return RM_ImportHBAFileA("image.all"); }, {copy}), 0U) << planted;
        // stat without -L describes a link itself, so a link still standing here would be told
        // from a regular file.
        EXPECT_EQ(shell("stat -c %F " + copy), "regular file\n") << planted;
        EXPECT_EQ(fileText(copy), "image") << planted;
        EXPECT_EQ(fileText("/root/secret"), "root's") << planted;
        // Writing through the dangling link would have created its target.
        EXPECT_FALSE(std::filesystem::exists("/root/missing")) << planted;
    }

    putLink("/root/secret", "link.all", kMemberId);
    // Opening a FIFO for reading normally blocks until someone writes, so the import has to refuse
    // it without waiting.
    shell("mkfifo fifo.all");
    for (const char* name : {"link.all", "fifo.all"}) {
        EXPECT_EQ(resultAtOnce([&] { return RM_ImportHBAFileA(name); }, {name}), 1U) << name;
        EXPECT_FALSE(std::filesystem::exists(std::string{"/usr/sbin/qvmanager/RMRepository/"} + name)) << name;
    }
}

// The groups may write the repository, so a member may have left a file of their own under the copy's name, with
// rights for themselves. The copy takes none of them: it is root's, with the mode of a new copy.
TEST(Import, TakesNoRightsFromAMembersFileAtTheName)
{
    startOn("empty");
    const std::string copy = "/usr/sbin/qvmanager/RMRepository/site.prg";
    const std::string member = std::to_string(kMemberId);
    putFile("/root/private/site.prg", "root's image");
    putFile(copy, "planted");
    // The member gets three ways into the planted file: its ownership, a mode open to everyone,
    // and an entry of the access control list. The checks below look for what is left of each.
    shell("chmod 600 /root/private/site.prg; chown " + member + ":" + member + " " + copy + "; chmod 666 " + copy +
          "; setfacl -m u:" + member + ":rw " + copy);

    EXPECT_EQ(RM_ImportHBAFileA("/root/private/site.prg"), 0U);
    EXPECT_EQ(fileText(copy), "root's image");
    EXPECT_EQ(shell("stat -c '%u:%g %a' " + copy), "0:0 640\n");
    EXPECT_EQ(shell("getfacl -cnp " + copy), "user::rw-\ngroup::r--\nother::---\n\n");
    // Tries the read as the member with all supplementary groups dropped, so that only the rights
    // for others could let it through. The shell gets the copy's path as $0.
    const auto read = runProgram({"setpriv", "--reuid=" + member, "--regid=" + member, "--clear-groups", "--",
                                  "/bin/sh", "-c", withoutInput("exec cat \"$0\""), copy},
                                 Output::Discard, Output::Discard);
    ASSERT_TRUE(read);
    EXPECT_NE(read->exitStatus, 0) << "the member reads root's image";
}

// An administrator may keep the images under several names.
TEST(Import, TakesAFileWithASecondName)
{
    startOn("empty");
    putFile("/root/fw/v2.prg", "version 2");
    // Both names now belong to one file with a link count of 2, which must not be a reason to
    // refuse it.
    shell("ln /root/fw/v2.prg /root/fw/latest.prg");
    EXPECT_EQ(RM_ImportHBAFileA("/root/fw/latest.prg"), 0U);
    EXPECT_EQ(fileText("/usr/sbin/qvmanager/RMRepository/latest.prg"), "version 2");
}

TEST(Import, FollowsRootsLinksAndNoOneElses)
{
    startOn("empty");
    const std::string repository = "/usr/sbin/qvmanager/RMRepository/";
    putFile("/root/fw/v2.prg", "version 2");
    // The second path below passes two links: /root/current leads to fw, and latest.prg in there
    // to v2.prg.
    putLink("v2.prg", "/root/fw/latest.prg", kRootId);
    putLink("fw", "/root/current", kRootId);

    for (const std::string path : {"/root/fw/latest.prg", "/root/current/latest.prg"}) {
        // Clears the copy of the round before, which would otherwise satisfy the checks by itself.
        std::filesystem::remove_all(repository);
        EXPECT_EQ(RM_ImportHBAFileA(path.c_str()), 0U) << path;
        EXPECT_EQ(shell("stat -c %F " + repository + "latest.prg"), "regular file\n") << path;
        EXPECT_EQ(fileText(repository + "latest.prg"), "version 2") << path;
    }

    // A member's link stops the import wherever it stands, as a folder on the way too.
    std::filesystem::remove_all(repository);
    putLink("/root/fw", "/usr/sbin/qvmanager/Dump/fw", kMemberId);
    // The target is a path that was just imported with success, so the member's link alone makes
    // the difference.
    putLink("/root/current/latest.prg", "/usr/sbin/qvmanager/Dump/latest.prg", kMemberId);
    for (const char* path : {"/usr/sbin/qvmanager/Dump/fw/v2.prg", "/usr/sbin/qvmanager/Dump/latest.prg"})
        EXPECT_EQ(RM_ImportHBAFileA(path), 1U) << path;
    // The refused import may or may not have made the directory; the test for existence comes
    // first because is_empty throws on a missing path.
    EXPECT_TRUE(!std::filesystem::exists(repository) || std::filesystem::is_empty(repository))
        << "nothing of root's folder is copied";
}

} // namespace
} // namespace rized::test
