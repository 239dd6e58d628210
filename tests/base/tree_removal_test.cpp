// Removing a tree through descriptors: nothing outside it goes, whatever its links and mounts lead to.
#include "base/descriptor.h"
#include "base/tree_removal.h"
#include "support/accounts_mount.h"
#include "support/at_once.h"
#include "support/files.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>

namespace rized::test {
namespace {

// A link to a directory outside is taken itself; a mount inside is left with what it holds, and so are the directories
// above it; what lies deeper than the bound stays, with the directories that lead to it.
TEST(TreeRemoval, TakesOnlyWhatTheTreeItselfHolds)
{
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0);
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    shell("mkdir -p outside tree/a/b tree/mounted; echo kept >outside/file; echo gone >tree/a/b/file;"
          "ln -s ../outside tree/link; ln -s ../outside/file tree/a/filelink");
    ASSERT_EQ(::mount("tmpfs", "tree/mounted", "tmpfs", 0, "size=64k"), 0);
    putFile("tree/mounted/file", "on another mount");
    std::string deep = "tree/deep";
    for (int level = 0; level < kDeepestRemoved + 2; ++level)
        deep += "/d";
    shell("mkdir -p " + deep + "; touch " + deep + "/file");

    const Descriptor here = Descriptor::open(".", O_PATH | O_DIRECTORY);
    removeTree(here.get(), "tree");
    EXPECT_EQ(fileText("outside/file"), "kept\n");
    EXPECT_EQ(fileText("tree/mounted/file"), "on another mount");
    EXPECT_EQ(shell("find tree -type f | wc -l; find tree -maxdepth 1 | sort"), "2\ntree\ntree/deep\ntree/mounted\n");
    ::umount2("tree/mounted", MNT_DETACH);
    removeTree(here.get(), "tree");
    EXPECT_EQ(shell("find tree -maxdepth 1 | sort"), "tree\ntree/deep\n")
        << "the mount's directory goes once it is none";
}

// An account may mount a file system that never answers on a directory or a file in the tree: nothing asks it
// anything, so the removal ends at once, and the mounts stay with their entries.
TEST(TreeRemoval, NeverWaitsOnAFileSystemMountedInTheTree)
{
    ownMountNamespace();
    shell("mkdir -p tree/a/directory; touch tree/a/file tree/other; chmod -R 777 tree");
    const AccountsMount directory{AccountsMount::Kind::Silent, "tree/a/directory"};
    const AccountsMount file{AccountsMount::Kind::Silent, "tree/a/file"};
    const Descriptor here = Descriptor::open(".", O_PATH | O_DIRECTORY);
    promptly([&] {
        removeTree(here.get(), "tree");
        return 0U;
    });
    EXPECT_EQ(shell("cd tree && find . -maxdepth 1 | sort"), ".\n./a\n") << "what no mount holds goes";
}

// Where the caller's share runs out, the rest stays as it is.
TEST(TreeRemoval, StopsWhereTheCallerSays)
{
    shell("mkdir -p tree; touch tree/1 tree/2 tree/3 tree/4");
    const Descriptor tree = Descriptor::open("tree", O_RDONLY | O_DIRECTORY);
    int left = 2;
    removeEntries(tree.get(), [&] { return left-- > 0; });
    EXPECT_EQ(shell("ls tree | wc -l"), "2\n");
}

} // namespace
} // namespace rized::test
