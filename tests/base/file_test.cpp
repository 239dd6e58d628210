// Replacing a file must never lose it or widen who may read it.
#include "base/file.h"
#include "support/files.h"

#include <gmock/gmock.h>

namespace rized::test {
namespace {

using namespace std::literals;

TEST(ReplaceFile, KeepsTheLinkAndTheAccessRights)
{
    putFile("disk/settings", "old");
    shell(
        "chown 7:8 disk/settings; chmod 640 disk/settings; setfacl -m g:9:rw disk/settings; ln -s disk/settings link");
    const std::string rights = shell("getfacl -n disk/settings");

    ASSERT_TRUE(replaceFile("link", bytesOf("new"sv), 0666));
    EXPECT_EQ(fileText("disk/settings"), "new");
    EXPECT_EQ(shell("getfacl -n disk/settings"), rights);
}

TEST(ReplaceFile, OnAFullDiskLeavesTheOldContentAndNothingElse)
{
    putFile("disk/settings", "old");
    limitDisk("disk", 0);

    EXPECT_FALSE(replaceFile("disk/settings", bytesOf("new"sv), 0600));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(fileText("disk/settings"), "old");
    EXPECT_THAT(listDirectory("disk").value(), testing::ElementsAre(".ballast", "settings"));
}

TEST(ReadFile, TellsAnEmptyFileFromAnUnreadableOne)
{
    putFile("empty", "");
    putFile("long", std::string(40000, 'x'));
    EXPECT_EQ(readTextFile("empty"), "");
    EXPECT_EQ(readTextFile("long").value().size(), 40000U);
    EXPECT_FALSE(readTextFile("missing"));
    EXPECT_FALSE(readTextFile("."));
}

// What a member of a management group could leave under a name that root opens next.
struct Planted {
    const char* kind;
    const char* command;
    int reason;
};

constexpr Planted kPlanted[] = {
    {"a link", "ln -s target name", ELOOP},
    {"a link to nowhere", "ln -s missing name", ELOOP},
    {"a FIFO", "mkfifo name", EINVAL},
    {"a socket", "python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind(\"name\")'", EINVAL},
    {"a directory", "mkdir name", EINVAL},
    {"a device", "ln /dev/null name 2>/dev/null || mknod name c 1 3", EINVAL},
};

TEST(RegularFile, NoOtherKindIsOpenedReadOrWritten)
{
    for (const Planted& planted : kPlanted) {
        shell("rm -rf name target missing; echo secret >target; " + std::string{planted.command});
        for (const int flags : {O_RDONLY, O_WRONLY | O_APPEND, O_WRONLY | O_TRUNC, O_RDWR}) {
            EXPECT_FALSE(openRegularFile("name", flags)) << planted.kind << " " << flags;
            EXPECT_EQ(errno, planted.reason) << planted.kind;
        }
        EXPECT_FALSE(readRegularFile("name")) << planted.kind;
        EXPECT_FALSE(openForAppend("name", 0600)) << planted.kind;
        EXPECT_FALSE(createNewFile("name", 0600)) << planted.kind;
        EXPECT_EQ(errno, EEXIST) << planted.kind;
        EXPECT_EQ(fileText("target"), "secret\n") << planted.kind;
        EXPECT_FALSE(fileExists("missing")) << planted.kind;
    }
}

TEST(RegularFile, IsReadAppendedAndCreated)
{
    putFile("log", "one\n");
    ASSERT_TRUE(openForAppend("log", 0600).writeAll(bytesOf("two\n"sv)));
    ASSERT_TRUE(openForAppend("new", 0640).writeAll(bytesOf("three\n"sv)));
    EXPECT_EQ(readRegularFile("log"), "one\ntwo\n");
    EXPECT_EQ(readRegularFile("new"), "three\n");
    EXPECT_EQ(shell("stat -c %a new"), "640\n");

    // A file that a reader holds open is cut only once it is known to be a regular file.
    ASSERT_TRUE(openRegularFile("log", O_WRONLY | O_TRUNC));
    EXPECT_EQ(readRegularFile("log"), "");
    EXPECT_FALSE(readRegularFile("absent"));
    EXPECT_EQ(errno, ENOENT);
}

TEST(ReplaceFileAtName, PutsAFileWhereALinkWasAndLeavesItsTarget)
{
    putFile("target", "secret");
    shell("ln -s target name");
    ASSERT_TRUE(replaceFileAtName("name", bytesOf("new"sv), 0640));
    EXPECT_EQ(fileText("target"), "secret");
    EXPECT_EQ(shell("stat -c '%F %a' name"), "regular file 640\n");
    EXPECT_EQ(fileText("name"), "new");

    // A regular file keeps its rights.
    shell("chown 7:8 name; chmod 604 name; setfacl -m g:9:r name");
    const std::string rights = shell("getfacl -n name");
    ASSERT_TRUE(replaceFileAtName("name", bytesOf("newer"sv), 0666));
    EXPECT_EQ(shell("getfacl -n name"), rights);
    EXPECT_EQ(fileText("name"), "newer");
}

TEST(StreamOver, WritesTheFileAndClosesItsDescriptor)
{
    Descriptor file = createNewFile("new", 0600);
    const int number = file.get();
    Stream stream = streamOver(std::move(file), "w");
    ASSERT_TRUE(stream);
    EXPECT_GE(std::fputs("written", stream.get()), 0);
    EXPECT_TRUE(closeStream(std::move(stream)));
    EXPECT_EQ(fileText("new"), "written");
    EXPECT_EQ(::fcntl(number, F_GETFD), -1) << "still open";

    // A mode that the descriptor cannot serve gives no stream, and the descriptor is not left open.
    Descriptor readOnly = openRegularFile("new", O_RDONLY);
    const int other = readOnly.get();
    EXPECT_FALSE(streamOver(std::move(readOnly), "w"));
    EXPECT_EQ(::fcntl(other, F_GETFD), -1) << "still open";
    EXPECT_FALSE(streamOver(Descriptor{}, "r"));
}

} // namespace
} // namespace rized::test
