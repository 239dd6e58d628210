// Named semaphores that only root can reach.
#include "base/named_semaphore.h"
#include "base/private_directory.h"
#include "base/text.h"
#include "support/accounts_mount.h"
#include "support/at_once.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/outsider.h"
#include "support/peer.h"
#include "support/semaphore_replacement.h"

#include <algorithm>
#include <barrier>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <list>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rized::test {
namespace {

int valueOf(const NamedSemaphore& semaphore)
{
    int value = -1;
    ::sem_getvalue(semaphore.get(), &value);
    return value;
}

// What stands in /dev/shm besides semaphores: the directories of replacements, and an account's own things.
std::string besidesSemaphores()
{
    return shell("ls -A /dev/shm | grep -v '^sem\\.'; true");
}

// As the daemon and the tool do on the first start after a boot: each finds the name free and makes one, and they
// must still end with one semaphore between them.
TEST(NamedSemaphore, ThoseMadeTogetherUnderAFreeNameAreOne)
{
    constexpr size_t kTogether = 8;
    for (int round = 0; round < 50; ++round) {
        std::filesystem::remove("/dev/shm/sem.together");
        std::vector<NamedSemaphore> opened(kTogether);
        std::barrier start{kTogether};
        {
            std::vector<std::jthread> openers;
            for (NamedSemaphore& semaphore : opened)
                openers.emplace_back([&] {
                    start.arrive_and_wait();
                    semaphore = NamedSemaphore::open("/together", 1);
                });
        }
        for (const NamedSemaphore& semaphore : opened)
            ASSERT_TRUE(semaphore);
        ASSERT_EQ(::sem_trywait(opened.front().get()), 0);
        for (const NamedSemaphore& semaphore : opened)
            ASSERT_EQ(valueOf(semaphore), 0) << "round " << round;
    }
}

// Root may have mounted a folder on a directory that an account left at the name: another file system's, or one of
// /dev/shm itself. What is removed of the planted directory is never what those mounts show.
TEST(NamedSemaphore, RemovesNothingThroughAMountInWhatWasPlanted)
{
    ownMountNamespace();
    shell("mkdir -p /tmp/elsewhere /dev/shm/kept && : > /tmp/elsewhere/file && : > /dev/shm/kept/file");
    ASSERT_EQ(asOutsider("mkdir -p /dev/shm/sem.mounted/other /dev/shm/sem.mounted/same && "
                         ": > /dev/shm/sem.mounted/file"),
              0);
    ASSERT_EQ(::mount("/tmp/elsewhere", "/dev/shm/sem.mounted/other", nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(::mount("/dev/shm/kept", "/dev/shm/sem.mounted/same", nullptr, MS_BIND, nullptr), 0);

    const NamedSemaphore made = NamedSemaphore::open("/mounted", 1);
    ASSERT_TRUE(made);
    EXPECT_EQ(valueOf(made), 1);
    EXPECT_TRUE(std::filesystem::exists("/tmp/elsewhere/file"));
    EXPECT_TRUE(std::filesystem::exists("/dev/shm/kept/file"));
}

// The process found a planted file and waits for the replacement lock, which another process of root's holds while it
// puts a semaphore of its own at the name. Once the lock is free, the first takes that semaphore as it stands: it is
// never moved, not even for a moment, as a third process could open the wrong one meanwhile.
TEST(NamedSemaphore, OneMadeWhileAnotherWaitedToReplaceIsNeverMoved)
{
    ASSERT_EQ(asOutsider(": > /dev/shm/sem.awaited"), 0);
    std::optional<ReplacementLockHeld> lock{std::in_place};
    std::optional<SleepsHeld> waits{std::in_place, 1ms};

    NamedSemaphore opened;
    std::jthread waiter{[&] { opened = NamedSemaphore::open("/awaited", 1); }};
    ASSERT_TRUE(eventually([&] { return waits->waiting() == 1; }));
    std::filesystem::remove("/dev/shm/sem.awaited");
    sem_t* const made = ::sem_open("/awaited", O_CREAT | O_EXCL, 0600, 5);
    ASSERT_NE(made, SEM_FAILED);
    struct stat before {};
    ASSERT_EQ(::lstat("/dev/shm/sem.awaited", &before), 0);
    lock.reset();
    waits.reset();
    waiter.join();

    ASSERT_TRUE(opened);
    EXPECT_EQ(valueOf(opened), 5);
    struct stat after {};
    ASSERT_EQ(::lstat("/dev/shm/sem.awaited", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec) << "renamed";
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec) << "renamed";
    ::sem_close(made);
}

// A child that the process forks while a replacement holds the lock has the lock's file description too, and may
// outlive the replacement by far, as a rebuild of the ram disk does: the lock is let go all the same once it is done.
TEST(NamedSemaphore, TheReplacementLockGoesWhileAChildForkedUnderItLives)
{
    ASSERT_EQ(asOutsider(": > /dev/shm/sem.forked"), 0);
    const ReplacementHeld held{"/tmp/replacing", "/tmp/may-go"};
    NamedSemaphore opened;
    std::jthread replacer{[&] { opened = NamedSemaphore::open("/forked", 1); }};
    ASSERT_TRUE(eventually([] { return std::filesystem::exists("/tmp/replacing"); }));
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    putFile("/tmp/may-go", "");
    replacer.join();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(replacementLockHeld());
    ASSERT_GT(child, 0);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// What an account may mount at a name, or deeper in what it left there. Nothing of it is asked anything, so one that
// never answers holds nobody; whatever is mounted at the name is detached, the last mounted first, and told of.
TEST(NamedSemaphore, DetachesWhatIsMountedAtTheNameWithoutAskingIt)
{
    ownMountNamespace();
    using enum AccountsMount::Kind;
    const std::string answering{trim(shell("findmnt -n -o FSTYPE -T /tmp"))};
    const struct {
        const char* what;
        const char* plant;
        std::vector<std::pair<AccountsMount::Kind, std::string>> mounts;
        std::vector<std::string> detached;
    } cases[] = {
        {"a file system that answers, on a directory", "mkdir /dev/shm/sem.m", {{Bind, ""}}, {answering}},
        {"a silent file system on a directory", "mkdir /dev/shm/sem.m", {{Silent, ""}}, {"fuse.silent"}},
        {"a silent file system on a file", ": > /dev/shm/sem.m", {{Silent, ""}}, {"fuse.silent"}},
        {"one that answers over a silent one",
         "mkdir /dev/shm/sem.m",
         {{Silent, ""}, {Bind, ""}},
         {answering, "fuse.silent"}},
        {"a silent file system deeper in a directory", "mkdir -p /dev/shm/sem.m/deeper", {{Silent, "/deeper"}}, {}},
        {"twenty upon each other", ": > /dev/shm/sem.m", std::vector(20, std::pair{Bind, std::string{}}),
         std::vector(20, answering)},
    };
    for (const auto& [what, plant, mounts, detached] : cases) {
        std::filesystem::remove("/dev/shm/sem.m");
        ASSERT_EQ(asOutsider(plant), 0) << what;
        std::list<AccountsMount> mounted;
        for (const auto& [kind, below] : mounts)
            mounted.emplace_back(kind, "/dev/shm/sem.m" + below);

        std::vector<std::string> types;
        std::vector<uid_t> owners;
        TakenAway told;
        told.detached = [&](std::string_view type) { types.emplace_back(type); };
        told.movedAside = [&](const struct stat& facts) { owners.push_back(facts.st_uid); };
        NamedSemaphore made;
        promptly([&] {
            made = NamedSemaphore::open("/m", 1, told);
            return 0U;
        });
        ASSERT_TRUE(made) << what;
        EXPECT_EQ(valueOf(made), 1) << what;
        EXPECT_EQ(shell("stat -c '%F %u %a %h' /dev/shm/sem.m"), "regular file 0 600 1\n") << what;
        EXPECT_EQ(types, detached) << what;
        EXPECT_EQ(owners, std::vector<uid_t>{kOutsiderId}) << what;
    }
}

// The account of a mount may take it away, or swap the entry for another, just as root comes to detach it. What
// stands at the name then is replaced all the same.
TEST(NamedSemaphore, ReplacesWhatStandsOnceAMountWentJustBeforeItsDetach)
{
    ownMountNamespace();
    const struct {
        const char* what;
        const char* swap; // run by the account once its mount has gone, or nothing
    } cases[] = {
        {"unmounted", nullptr},
        {"unmounted, and a file in place of the directory", "rmdir /dev/shm/sem.went && : > /dev/shm/sem.went"},
    };
    for (const auto& [what, swap] : cases) {
        std::filesystem::remove("/dev/shm/sem.went");
        ASSERT_EQ(asOutsider("mkdir /dev/shm/sem.went"), 0) << what;
        std::optional<AccountsMount> mount{std::in_place, AccountsMount::Kind::Bind, "/dev/shm/sem.went"};
        const BeforeDetaching went{[&] {
            mount.reset();
            if (swap != nullptr) {
                EXPECT_EQ(asOutsider(swap), 0) << what;
            }
        }};
        std::vector<uid_t> owners;
        TakenAway told;
        told.movedAside = [&](const struct stat& facts) { owners.push_back(facts.st_uid); };
        const NamedSemaphore made = NamedSemaphore::open("/went", 1, told);
        ASSERT_TRUE(made) << what;
        EXPECT_EQ(valueOf(made), 1) << what;
        EXPECT_EQ(shell("stat -c '%F %u %a %h' /dev/shm/sem.went"), "regular file 0 600 1\n") << what;
        EXPECT_EQ(owners, std::vector<uid_t>{kOutsiderId}) << what;
    }
}

// An account that fills /dev/shm makes each listing of it slow, and what it leaves at a name may be large. A process
// lists the directory once, at its first replacement, for what earlier replacements left, before it takes the lock, and
// it removes what it took out of use only once it has let go of the lock, so that it keeps no other process of root's
// waiting.
TEST(NamedSemaphore, ListsTheDirectoryOnceAndListsAndRemovesOnlyOutsideTheLock)
{
    shell("mkdir -m 700 /dev/shm/.sem-aside.left && mkdir /dev/shm/.sem-aside.left/new && "
          ": > /dev/shm/.sem-aside.left/new/file");
    ASSERT_EQ(asOutsider(": > /dev/shm/sem.file && mkdir -p /dev/shm/sem.directory/deeper && "
                         ": > /dev/shm/sem.directory/deeper/file && mkdir /dev/shm/.sem-aside.accounts"),
              0);
    for (const char* name : {"/free", "/file", "/directory"}) {
        const NamedSemaphore made = NamedSemaphore::open(name, 1);
        ASSERT_TRUE(made) << name;
        EXPECT_EQ(valueOf(made), 1) << name;
    }
    EXPECT_EQ(shell("stat -c '%F %u %a %h' /dev/shm/sem.file /dev/shm/sem.directory"),
              "regular file 0 600 1\nregular file 0 600 1\n");
    EXPECT_EQ(besidesSemaphores(), ".sem-aside.accounts\n") << "what replacements left goes, an account's stays";

    const AsideWork work = asideWork();
    EXPECT_EQ(work.listings, 1);
    EXPECT_EQ(work.listingsUnderLock, 0);
    EXPECT_GT(work.removals, 0);
    EXPECT_EQ(work.removalsUnderLock, 0);
}

// What stands in /dev/shm besides semaphores, by name.
std::vector<std::string> namesBesidesSemaphores()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator{"/dev/shm"})
        if (!entry.path().filename().string().starts_with("sem."))
            names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

// A replacement that ended with its process in the middle leaves its directory, with what came out of the name, and an
// older release named its own otherwise: root's mark shows one whatever its name, and the next replacement removes
// it. A directory of root's without the mark, a private directory in use, and an account's own stay.
TEST(NamedSemaphore, AReplacementRemovesWhatACrashedOneLeftByItsMark)
{
    const std::optional<PrivateDirectory> held =
        PrivateDirectory::makeIn(Descriptor::open("/dev/shm", O_PATH | O_DIRECTORY), "/dev/shm");
    ASSERT_TRUE(held.has_value());
    const std::string heldName = std::filesystem::path{held->namesOf("x").shown()}.parent_path().filename();
    putFile("/dev/shm/sem.crashed", ""); // no semaphore
    const pid_t crashed = ::fork();
    if (crashed == 0) {
        TakenAway told;
        told.movedAside = [](const struct stat& /*facts*/) { ::_exit(0); }; // no clean-up runs
        NamedSemaphore::open("/crashed", 1, told);
        ::_exit(1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(crashed, &status, 0), crashed);
    ASSERT_EQ(status, 0);
    shell("mv /dev/shm/.sem-aside.* /dev/shm/left && mkdir -m 700 /dev/shm/roots && : > /dev/shm/roots/file");
    ASSERT_EQ(asOutsider("mkdir -m 700 /dev/shm/accounts && : > /dev/shm/sem.planted"), 0);

    const NamedSemaphore made = NamedSemaphore::open("/planted", 1);
    ASSERT_TRUE(made);
    EXPECT_EQ(namesBesidesSemaphores(), (std::vector<std::string>{heldName, "accounts", "roots"}));
    EXPECT_TRUE(std::filesystem::exists("/dev/shm/roots/file"));
}

PEER(ReplacesWhatStandsAtTheSmallName)
{
    const NamedSemaphore made = NamedSemaphore::open("/small", 1);
    ASSERT_TRUE(made);
    EXPECT_EQ(valueOf(made), 1);
}

// Files in the directories of replacements, which stand in /dev/shm under root's names.
int filesLeftAside()
{
    return std::stoi(shell("find /dev/shm -mindepth 2 -path '/dev/shm/.sem-aside.*' -type f | wc -l"));
}

// A directory of more files than one process removes, at a name: the process still makes its semaphore, and the
// rest waits in root's directory for the next process that replaces anything.
TEST(NamedSemaphore, LeavesWhatIsBeyondOneProcessesShareToTheNext)
{
    const int planted = kMostRemovedByAProcess + 500;
    ASSERT_EQ(asOutsider("mkdir /dev/shm/sem.big && cd /dev/shm/sem.big && seq " + std::to_string(planted) +
                         " | xargs touch && : > /dev/shm/sem.small"),
              0);
    {
        const NamedSemaphore made = NamedSemaphore::open("/big", 1);
        ASSERT_TRUE(made);
        EXPECT_EQ(valueOf(made), 1);
    }
    const int left = filesLeftAside();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, planted);

    EXPECT_TRUE(runPeer("ReplacesWhatStandsAtTheSmallName"));
    EXPECT_EQ(besidesSemaphores(), "");
}

} // namespace
} // namespace rized::test
