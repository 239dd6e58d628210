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
    EXPECT_EQ(readBinaryFile("long").value().size(), 40000U);
    EXPECT_FALSE(readTextFile("missing"));
    EXPECT_FALSE(readTextFile("."));
}

} // namespace
} // namespace rized::test
