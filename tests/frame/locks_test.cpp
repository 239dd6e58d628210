// The ports' semaphores and the lock files.
#include "base/named_semaphore.h"
#include "frame/lock_file.h"
#include "frame/port_lock.h"
#include "frame/port_semaphores.h"
#include "support/accounts_mount.h"
#include "support/at_once.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"
#include "support/kernel_setting.h"
#include "support/lease.h"
#include "support/lists.h"
#include "support/local_accounts.h"
#include "support/outsider.h"
#include "support/peer.h"
#include "support/semaphore_replacement.h"

#include <rized/attributes.h>
#include <rized/host_list.h>
#include <rized/security.h>

#include <gmock/gmock.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <semaphore.h>
#include <sys/sem.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace rized::test {
namespace {

using testing::EndsWith;

// The values of the semaphores, in the order of their names.
std::string semaphoreValues()
{
    std::string values;
    for (char digit = '0';; ++digit) {
        const std::optional<int> value = semaphoreValue(std::string{"/TvnHbaSem_00"} + digit);
        if (!value)
            return values;
        values += std::to_string(*value);
    }
}

PEER(FindsOnlyTheFirstPortBusy)
{
    startLibrary();
    shortenBlockingWaits();
    EXPECT_EQ(PortLock{portName(0)}.status(), 64U);
    EXPECT_EQ(PortLock{portName(1)}.status(), 0U);
}

TEST(PortLock, ExcludesAnotherProcessFromThatPortOnly)
{
    startOn(adapters({"orvela"}));
    {
        const PortLock lock{portName(0)};
        ASSERT_TRUE(lock);
        EXPECT_TRUE(runPeer("FindsOnlyTheFirstPortBusy"));
        EXPECT_EQ(semaphoreValues(), "01");
    }
    EXPECT_EQ(semaphoreValues(), "11");
}

TEST(PortLock, ABoardFindsItsRowByName)
{
    startOn({{"adapters", adapters({"orvela", "orvela"})}, {"hbaApiOrder", {3, 0, 1}}});

    const std::pair<int, const char*> rows[] = {{3, "011"}, {0, "101"}, {1, "110"}};
    for (const auto& [board, values] : rows) {
        PortLock lock = PortLock::byBoard(board);
        EXPECT_EQ(semaphoreValues(), values);
        lock.release();
        lock = PortLock::forLongOperation(portName(board));
        EXPECT_EQ(semaphoreValues(), values);
    }

    EXPECT_EQ(PortLock{portName(2)}.status(), 1U);
    EXPECT_EQ(PortLock::byBoard(2).status(), 3U);
    EXPECT_EQ(releaseHbaSemaphoreByBoardNumber(2), 1U);
    EXPECT_EQ(releaseHbaSemaphoreByBoardNumber(256), 3U);
    EXPECT_EQ(releaseHbaSemaphoreByBoardNumberLong(2), 3U);
    EXPECT_THAT(logText(), testing::ContainsRegex("Illegal boardNumber; board=2\n.*releaseSem: illegal board 2$"));
    EXPECT_EQ(semaphoreValues(), "111");
}

TEST(PortLock, AnAdapterIsTakenWholeOrNotAtAll)
{
    startOn(adapters({{{"kind", "orvela"}, {"ports", 3}}, "orvela"}));
    shortenBlockingWaits();
    {
        const PortLock lock = PortLock::wholeAdapter(portName(1));
        EXPECT_EQ(semaphoreValues(), "00011");
    }
    const PortLock second{portName(1)};
    EXPECT_EQ(PortLock::wholeAdapter(portName(2)).status(), 64U);
    EXPECT_EQ(PortLock::wholeAdapter(kUnknownPort).status(), 1U);
    EXPECT_EQ(semaphoreValues(), "10111");
}

TEST(PortLock, AMovedLockIsReleasedOnce)
{
    startOn(adapters({"orvela"}));
    {
        PortLock first{portName(0)};
        PortLock owner{std::move(first)};
        owner = PortLock{portName(1)};
        EXPECT_EQ(semaphoreValues(), "10");
    }
    EXPECT_EQ(semaphoreValues(), "11");
}

TEST(PortLock, SignalsNeitherEndNorExtendTheWait)
{
    startOn(adapters({"orvela"}));
    shortenBlockingWaits();
    const PortLock held{portName(0)};

    std::signal(SIGUSR2, [](int) {});
    const std::jthread pest{[waiter = ::pthread_self()](const std::stop_token& stop) {
        for (; !stop.stop_requested(); std::this_thread::sleep_for(1ms))
            ::pthread_kill(waiter, SIGUSR2);
    }};
    EXPECT_EQ(acquireHbaSemaphore(portName(0)), 64U);
}

// Root's own semaphore that another process of root's holds under a lease: it is not taken, nor replaced.
TEST(PortLock, ASemaphoreThatCannotBeOpenedFailsOnlyItsPort)
{
    sim::installHost(adapters({"orvela"}));
    {
        const NamedSemaphore made = NamedSemaphore::open("/TvnHbaSem_000", 1);
        ASSERT_TRUE(made);
    }
    const HeldLease lease{"/dev/shm/sem.TvnHbaSem_000", kRootId};
    startLibrary();
    EXPECT_EQ(acquireHbaSemaphoreByBoardNumber(0), 1U);
    EXPECT_EQ(releaseHbaSemaphoreByBoardNumber(0), 1U);
    EXPECT_TRUE(PortLock::byBoard(1));
}

// What may stand at the first port's semaphore before the library starts. /dev/shm is open to every account.
struct Planted {
    const char* name;
    void (*plant)();
};

void PrintTo(const Planted& planted, std::ostream* stream)
{
    *stream << planted.name;
}

// Another semaphore of root's, which the port's must not become.
constexpr const char* kRootsOther = "/dev/shm/sem.elsewhere";

void makeRootsOther()
{
    sem_t* const semaphore = ::sem_open("/elsewhere", O_CREAT | O_EXCL, 0600, 1);
    ASSERT_NE(semaphore, SEM_FAILED);
    ::sem_close(semaphore);
}

const Planted kPlanted[] = {
    {"AnEmptyFile", [] { EXPECT_EQ(asOutsider(": > /dev/shm/sem.TvnHbaSem_000"), 0); }},
    {"AnEmptyDirectory", [] { EXPECT_EQ(asOutsider("mkdir /dev/shm/sem.TvnHbaSem_000"), 0); }},
    // Held open by the account, which fills it on through the link that was moved away with it.
    {"ADirectoryThatHoldsFiles",
     [] {
         EXPECT_EQ(asOutsider("mkdir -p /dev/shm/sem.TvnHbaSem_000/deeper && : > /dev/shm/sem.TvnHbaSem_000/file && "
                              "ln -s /etc /dev/shm/sem.TvnHbaSem_000/deeper/link"),
                   0);
     }},
    {"ATakenSemaphore", [] { plantSemaphore("/TvnHbaSem_000", 0, 0644); }},
    {"ASemaphoreThatAnyoneMayTake", [] { plantSemaphore("/TvnHbaSem_000", 1, 0666); }},
    {"AFifo", [] { EXPECT_EQ(asOutsider("mkfifo /dev/shm/sem.TvnHbaSem_000"), 0); }},
    // An open for writing would wait for the account to give it up, for the lease-break time.
    {"AFileUnderALease",
     [] {
         ASSERT_EQ(asOutsider(": > /dev/shm/sem.TvnHbaSem_000"), 0);
         static const HeldLease lease{"/dev/shm/sem.TvnHbaSem_000", kOutsiderId};
     }},
    {"AnEmptyFileOfRoots", [] { shell(": > /dev/shm/sem.TvnHbaSem_000"); }},
    // As an older release left the ram disk's.
    {"ASemaphoreOfRootsThatAnyoneMayWrite",
     [] {
         sem_t* const semaphore = ::sem_open("/TvnHbaSem_000", O_CREAT | O_EXCL, 0600, 1);
         ASSERT_NE(semaphore, SEM_FAILED);
         ::sem_close(semaphore);
         shell("chmod 666 /dev/shm/sem.TvnHbaSem_000");
     }},
    {"ALinkToAnotherOfRoots",
     [] {
         makeRootsOther();
         EXPECT_EQ(asOutsider(std::string{"ln -s "} + kRootsOther + " /dev/shm/sem.TvnHbaSem_000"), 0);
     }},
    // As an account could give it, where the kernel leaves hard links unprotected.
    {"AnotherOfRootsUnderASecondName",
     [] {
         makeRootsOther();
         shell(std::string{"ln "} + kRootsOther + " /dev/shm/sem.TvnHbaSem_000");
     }},
};

class PlantedSemaphore : public testing::TestWithParam<Planted> {};

TEST_P(PlantedSemaphore, IsReplacedByOneOfRootsAlone)
{
    sim::installHost(adapters({"orvela"}));
    GetParam().plant();
    promptly([] {
        startLibrary();
        return 0U;
    });
    shortenBlockingWaits();

    uint32_t block[2048];
    uint32_t size = sizeof block;
    EXPECT_EQ(LRM_GetHBAAttributes(portName(0), block, &size), 0U);
    EXPECT_EQ(shell("stat -c '%F %u %a %h' /dev/shm/sem.TvnHbaSem_000"), "regular file 0 600 1\n");
    {
        const PortLock lock{portName(0)};
        ASSERT_TRUE(lock);
        EXPECT_EQ(semaphoreValues(), "01");
        EXPECT_NE(semaphoreValue("/elsewhere"), 0);
    }
    EXPECT_EQ(semaphoreValues(), "11");
    EXPECT_THAT(logText(), testing::HasSubstr("Semaphore /TvnHbaSem_000: moved aside a "));
    EXPECT_EQ(shell("ls -A /dev/shm | grep -v '^sem\\.'; true"), "") << "nothing is left aside";
    EXPECT_TRUE(std::filesystem::exists("/etc/passwd"));

    const PortLock lock{portName(0)};
    EXPECT_TRUE(runPeer("FindsOnlyTheFirstPortBusy")) << "the next process shares it";
}

INSTANTIATE_TEST_SUITE_P(On, PlantedSemaphore, testing::ValuesIn(kPlanted), testing::PrintToStringParamName());

// The key at which an older release kept the replacement lock, a System V set that any account could make first.
constexpr key_t kOlderReplacementKey = 0x525a5301;

// Processes of an account that make a set at that key again as soon as it is gone, until they are stopped.
class OlderLockSquatters {
public:
    explicit OlderLockSquatters(int count)
    {
        for (int made = 0; made < count; ++made) {
            const pid_t child = ::fork();
            if (child == 0) {
                if (::setresgid(kOutsiderId, kOutsiderId, kOutsiderId) == 0 &&
                    ::setresuid(kOutsiderId, kOutsiderId, kOutsiderId) == 0)
                    for (;;)
                        ::semget(kOlderReplacementKey, 1, IPC_CREAT | 0666);
                ::_exit(1);
            }
            children_.push_back(child);
        }
    }
    OlderLockSquatters(const OlderLockSquatters&) = delete;
    OlderLockSquatters& operator=(const OlderLockSquatters&) = delete;
    ~OlderLockSquatters()
    {
        for (const pid_t child : children_) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }

private:
    std::vector<pid_t> children_;
};

PEER(AnswersOnTheFirstPort)
{
    startLibrary();
    uint32_t block[2048];
    uint32_t size = sizeof block;
    EXPECT_EQ(LRM_GetHBAAttributes(portName(0), block, &size), 0U);
}

size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Whatever an account does with the System V sets meanwhile, the first start after each boot replaces the file that it
// left at the first port's name.
TEST(PortLock, NoAccountKeepsAPlantedFileAtItsName)
{
    sim::installHost(adapters({"orvela"}));
    const OlderLockSquatters squatters{4};
    ASSERT_TRUE(eventually([] { return ::semget(kOlderReplacementKey, 0, 0) >= 0; }));
    constexpr int kBoots = 10;
    for (int boot = 0; boot < kBoots; ++boot) {
        shell("rm -f /dev/shm/sem.*");
        ASSERT_EQ(asOutsider(": > /dev/shm/sem.TvnHbaSem_000"), 0);
        EXPECT_TRUE(runPeer("AnswersOnTheFirstPort")) << "start " << boot;
    }
    EXPECT_EQ(countOf(logText(), "Semaphore /TvnHbaSem_000: moved aside a file of uid 4002, mode 644, links 1, that "
                                 "stood at its name"),
              kBoots);
    EXPECT_NE(asOutsider("exec 3< /run/rized-semaphores/replacing"), 0) << "the lock is out of the account's reach";
}

PEER(HoldsTheReplacementLock)
{
    const ReplacementHeld held{"/tmp/holder-has-it", "/tmp/holder-may-go"};
    EXPECT_TRUE(NamedSemaphore::open("/held", 1));
}

// How long the start slept, in its own thread, which must end within half a minute.
clock::Duration startUpSleeps()
{
    clock::Duration slept{};
    promptly([&] {
        startLibrary();
        slept = sleptSoFar();
        return 0U;
    });
    return slept;
}

// The port's calls give what they give for a busy port, at once.
uint32_t attributesOf(uint32_t port)
{
    uint32_t block[2048];
    uint32_t size = sizeof block;
    return promptly([&] { return LRM_GetHBAAttributes(portName(port), block, &size); });
}

PEER(WaitsOnceForAHolderThatDoesNotLetGo)
{
    EXPECT_EQ(startUpSleeps(), kLongestReplacementWait);
    EXPECT_EQ(attributesOf(0), 64U);
    EXPECT_EQ(attributesOf(1), 64U);
    EXPECT_EQ(attributesOf(2), 0U);
}

PEER(ReplacesAtOnce)
{
    EXPECT_EQ(startUpSleeps(), 0s);
    EXPECT_EQ(PortLock{portName(0)}.status(), 0U);
}

// A process of root's that stops while it holds the replacement lock. Free names never wait for it, what stands at a
// name waits once in a start, and once the holder ends, the lock is free.
TEST(PortLock, AHolderOfTheReplacementLockThatStopsDelaysNoFreeName)
{
    sim::installHost(adapters({"orvela", "orvela"}));
    ASSERT_EQ(asOutsider(": > /dev/shm/sem.held"), 0);
    std::optional<Child> holder;
    holder.emplace(commandFor(thisProgram(), {kPeerOption, "HoldsTheReplacementLock"}));
    ASSERT_TRUE(eventually([] { return std::filesystem::exists("/tmp/holder-has-it"); }));
    ASSERT_EQ(::kill(holder->id(), SIGSTOP), 0);

    EXPECT_EQ(startUpSleeps(), 0s);
    EXPECT_EQ(semaphoreValues(), "1111");

    shell("rm /dev/shm/sem.TvnHbaSem_00[01]");
    ASSERT_EQ(asOutsider(": > /dev/shm/sem.TvnHbaSem_000 && : > /dev/shm/sem.TvnHbaSem_001"), 0);
    EXPECT_TRUE(runPeer("WaitsOnceForAHolderThatDoesNotLetGo"));

    holder.reset();
    EXPECT_TRUE(runPeer("ReplacesAtOnce"));
}

// An account's file systems at the ports' names before root starts, one of which never answers: the start ends, each
// port has root's semaphore, which the next process shares, and the log tells what was taken away.
TEST(PortLock, NothingMountedAtItsNameStopsAPort)
{
    sim::installHost(adapters({"orvela"}));
    ownMountNamespace();
    ASSERT_EQ(asOutsider("mkdir /dev/shm/sem.TvnHbaSem_000 && : > /dev/shm/sem.TvnHbaSem_001"), 0);
    const AccountsMount silent{AccountsMount::Kind::Silent, "/dev/shm/sem.TvnHbaSem_000"};
    const AccountsMount answering{AccountsMount::Kind::Bind, "/dev/shm/sem.TvnHbaSem_001"};
    promptly([] {
        startLibrary();
        return 0U;
    });

    for (const uint32_t port : {0, 1}) {
        uint32_t block[2048];
        uint32_t size = sizeof block;
        EXPECT_EQ(LRM_GetHBAAttributes(portName(port), block, &size), 0U) << port;
    }
    EXPECT_EQ(shell("stat -c '%F %u %a %h' /dev/shm/sem.TvnHbaSem_000 /dev/shm/sem.TvnHbaSem_001"),
              "regular file 0 600 1\nregular file 0 600 1\n");
    const std::string log = logText();
    EXPECT_THAT(log, testing::HasSubstr(
                         "Semaphore /TvnHbaSem_000: detached a file system of type fuse.silent that was mounted at its "
                         "name\n"));
    EXPECT_THAT(log, testing::HasSubstr("Semaphore /TvnHbaSem_000: moved aside a directory of uid 4002"));
    EXPECT_THAT(log, testing::HasSubstr("Semaphore /TvnHbaSem_001: detached a file system of type "));
    EXPECT_THAT(log, testing::HasSubstr("Semaphore /TvnHbaSem_001: moved aside a file of uid 4002"));

    const PortLock lock{portName(0)};
    EXPECT_TRUE(runPeer("FindsOnlyTheFirstPortBusy")) << "the next process shares it";
}

// What a replacement left, as one that ended with its process, goes with the next; an account's own goes nowhere.
// The start looks for it once, however many ports it replaces for.
TEST(PortLock, AReplacementRemovesWhatAnEarlierOneLeft)
{
    sim::installHost(adapters({"orvela"}));
    shell("mkdir -m 700 /dev/shm/.sem-aside.left && mkdir /dev/shm/.sem-aside.left/new && : > "
          "/dev/shm/.sem-aside.left/new/file");
    ASSERT_EQ(asOutsider("mkdir /dev/shm/.sem-aside.accounts && : > /dev/shm/sem.TvnHbaSem_000 && "
                         "mkdir /dev/shm/sem.TvnHbaSem_001"),
              0);
    startLibrary();
    EXPECT_EQ(shell("ls -A /dev/shm"), ".sem-aside.accounts\nsem.TvnHbaSem_000\nsem.TvnHbaSem_001\n");
    EXPECT_EQ(asideWork().listings, 1);
    EXPECT_EQ(asideWork().removalsUnderLock, 0);
}

PEER(SharesTheFirstPort)
{
    sleepInFull(); // a wait for another's replacement lasts as long as on a host
    startLibrary();
    for (int round = 0; round < 20; ++round) {
        const PortLock lock{portName(0)};
        ASSERT_TRUE(lock);
        EXPECT_EQ(semaphoreValue("/TvnHbaSem_000"), 0) << "a lock of its own";
    }
}

// Each finds the planted file and would replace it: they still end up with one semaphore between them.
TEST(PortLock, ProcessesThatReplaceAPlantedFileTogetherShareOneSemaphore)
{
    sim::installHost(adapters({"orvela"}));
    ASSERT_EQ(asOutsider(": > /dev/shm/sem.TvnHbaSem_000"), 0);
    std::optional<Child> peers[4];
    for (std::optional<Child>& peer : peers)
        peer.emplace(commandFor(thisProgram(), {kPeerOption, "SharesTheFirstPort"}));
    for (std::optional<Child>& peer : peers)
        EXPECT_TRUE(peer->succeeded());
    EXPECT_EQ(shell("ls -A /dev/shm"), "sem.TvnHbaSem_000\nsem.TvnHbaSem_001\n");
}

PEER(ReplacesWhenLetGo)
{
    {
        const ReplacementHeld held{"/tmp/first-has-looked", "/tmp/first-may-go"};
        startLibrary();
    }
    putFile("/tmp/first-has-started", "");
    ASSERT_TRUE(eventually([] { return std::filesystem::exists("/tmp/second-holds-it"); }));
    shortenBlockingWaits();
    EXPECT_EQ(PortLock{portName(0)}.status(), 64U);
}

// The first has looked at the planted file and would replace it when the second comes. However far the second gets
// meanwhile, the first never moves the second's semaphore away, and they share one.
TEST(PortLock, AProcessThatFindsAPlantedFileNeverReplacesAnothersNewSemaphore)
{
    sim::installHost(adapters({"orvela"}));
    ASSERT_EQ(asOutsider(": > /dev/shm/sem.TvnHbaSem_000"), 0);
    Child first = startPeer("ReplacesWhenLetGo");
    ASSERT_TRUE(eventually([] { return std::filesystem::exists("/tmp/first-has-looked"); }));

    // The second waits for the lock between its tries until the first has let go.
    std::optional<SleepsHeld> waits{std::in_place, 1ms};
    std::jthread second{[] { startLibrary(); }};
    ASSERT_TRUE(eventually([&] { return waits->waiting() == 1; }));
    putFile("/tmp/first-may-go", "");
    ASSERT_TRUE(eventually([] { return std::filesystem::exists("/tmp/first-has-started"); }));
    waits.reset();
    second.join();

    const PortLock lock{portName(0)};
    ASSERT_TRUE(lock);
    putFile("/tmp/second-holds-it", "");
    EXPECT_TRUE(first.succeeded());
    EXPECT_EQ(shell("ls -A /dev/shm"), "sem.TvnHbaSem_000\nsem.TvnHbaSem_001\n");
}

// The first holds the lock and would replace the planted file, which the account takes away meanwhile. The second
// makes its semaphore at the free name, which needs no lock: the first's replacement gives that one back, and they
// share it.
TEST(PortLock, AReplacementGivesBackWhatAnotherMadeAtTheFreedName)
{
    sim::installHost(adapters({"orvela"}));
    ASSERT_EQ(asOutsider(": > /dev/shm/sem.TvnHbaSem_000"), 0);
    Child first = startPeer("ReplacesWhenLetGo");
    ASSERT_TRUE(eventually([] { return std::filesystem::exists("/tmp/first-has-looked"); }));
    ASSERT_EQ(asOutsider("rm --interactive=never /dev/shm/sem.TvnHbaSem_000"), 0);

    startLibrary();
    putFile("/tmp/first-may-go", "");
    const PortLock lock{portName(0)};
    ASSERT_TRUE(lock);
    putFile("/tmp/second-holds-it", "");
    EXPECT_TRUE(first.succeeded());
    EXPECT_EQ(shell("ls -A /dev/shm"), "sem.TvnHbaSem_000\nsem.TvnHbaSem_001\n");
}

TEST(LockFile, IsHeldAgainstOtherProcesses)
{
    std::filesystem::create_directories("/usr/sbin/qvmanager");
    const auto probe = [] {
        return shell("flock -n /usr/sbin/qvmanager/misc/hbahost_lock.sem echo free || echo held");
    };
    {
        const LockFile lock{"hbahost_lock"};
        EXPECT_TRUE(lock);
        EXPECT_EQ(probe(), "held\n");
    }
    EXPECT_EQ(probe(), "free\n");
}

// Root may keep a lock file elsewhere through a link of root's, which leads the new file where it points; a member's
// link leads it nowhere, and a new lock file of root's takes its place.
TEST(LockFile, IsMadeWhereRootsLinkPoints)
{
    std::filesystem::create_directories("/run/rized");
    putLink("/run/rized/hbahost_lock.sem", "/usr/sbin/qvmanager/misc/hbahost_lock.sem", kRootId);
    {
        const LockFile lock{"hbahost_lock"};
        EXPECT_TRUE(lock);
        EXPECT_EQ(shell("stat -c '%F %a' /run/rized/hbahost_lock.sem"), "regular empty file 700\n");
        EXPECT_EQ(shell("flock -n /run/rized/hbahost_lock.sem echo free || echo held"), "held\n");
    }
    EXPECT_TRUE(std::filesystem::is_symlink("/usr/sbin/qvmanager/misc/hbahost_lock.sem"));

    putLink("/run/rized/planted.sem", "/usr/sbin/qvmanager/misc/planted.sem", kMemberId);
    int descriptor = -1;
    EXPECT_EQ(RM_createSemaphore(0, "planted", &descriptor), RM_LOCK_DONE) << "on a new file of root's in its place";
    RM_closeSemaphore(descriptor);
    EXPECT_FALSE(std::filesystem::exists("/run/rized/planted.sem"));
    EXPECT_EQ(shell("stat -c '%F %u %a' /usr/sbin/qvmanager/misc/planted.sem"), "regular empty file 0 700\n");
}

const std::string kMisc = "/usr/sbin/qvmanager/misc/";
const std::string kHostList = "/usr/sbin/qvmanager/hbahosts.lst";

// Whether the shell command succeeds in a process of the user, which has the user's groups, no privilege and
// /dev/null as its standard input.
bool userCan(const std::string& user, const std::string& command)
{
    return shell("setpriv --reuid=" + user + " --regid=users --init-groups -- /bin/sh -c '" + command +
                 "' </dev/null >/dev/null 2>&1 && echo yes || echo no") == "yes\n";
}

// The call's result, which must come within half a minute, and how long it slept.
std::pair<uint32_t, clock::Duration> resultAndSleeps(const std::function<uint32_t()>& call)
{
    clock::Duration slept{};
    const uint32_t result = promptly([&] {
        const uint32_t answer = call();
        slept = sleptSoFar();
        return answer;
    });
    return {result, slept};
}

// misc/ and its lock files as an older install, or touch(1), left them: open to every account.
void makeOlderLayout()
{
    std::filesystem::remove_all(kMisc);
    std::filesystem::create_directories(kMisc);
    std::filesystem::permissions(kMisc, std::filesystem::perms{0755});
    for (const char* name : {"lockFile.sem", "hbahost_lock.sem"}) {
        putFile(kMisc + name, "");
        std::filesystem::permissions(kMisc + name, std::filesystem::perms{0644});
    }
}

// Whoever can open a lock file can hold its lock: only root and the groups' entries may, and nobody runs it.
TEST(LockFile, OpensOnlyToRootAndTheGroups)
{
    addLocalAccounts();
    const struct {
        const char* maker;
        std::function<void()> make;
    } makers[] = {
        {"the groups' entries", [] { ASSERT_EQ(AddGroupPrivileges(), 0U); }},
        {"the locks, then the entries",
         [] {
             for (const char* name : {"lockFile", "hbahost_lock"}) {
                 int descriptor = -1;
                 ASSERT_EQ(RM_createSemaphore(0, name, &descriptor), 1U);
                 RM_closeSemaphore(descriptor);
             }
             ASSERT_EQ(AddGroupPrivileges(), 0U);
         }},
        {"an older install, then the entries",
         [] {
             makeOlderLayout();
             ASSERT_EQ(AddGroupPrivileges(), 0U);
         }},
    };
    for (const auto& [maker, make] : makers) {
        std::filesystem::remove_all(kMisc);
        make();
        EXPECT_FALSE(userCan(kOutsider, "ls " + kMisc)) << maker;
        EXPECT_TRUE(userCan(kMember, "ls " + kMisc)) << maker;
        for (const char* name : {"lockFile.sem", "hbahost_lock.sem"}) {
            EXPECT_THAT(shell("stat -c %A " + kMisc + name), EndsWith("rw----\n")) << maker << ": " << name;
            EXPECT_FALSE(userCan(kOutsider, "exec 3<" + kMisc + name)) << maker << ": " << name;
            EXPECT_TRUE(userCan(kMember, "exec 3<>" + kMisc + name)) << maker << ": " << name;
        }
    }
}

// Root's link may lead misc/ anywhere, and a lock file with a second name may be any file of the host: what they lead
// to keeps what it gives other accounts.
TEST(LockFile, AnOlderInstallIsClosedOnlyAtItsOwnNames)
{
    addLocalAccounts();
    std::filesystem::create_directories("/run/rized/misc");
    std::filesystem::permissions("/run/rized/misc", std::filesystem::perms{0755});
    putFile("/run/rized/other", "");
    std::filesystem::permissions("/run/rized/other", std::filesystem::perms{0644});
    std::filesystem::create_hard_link("/run/rized/other", "/run/rized/misc/lockFile.sem");
    std::filesystem::create_directories("/usr/sbin/qvmanager");
    putLink("/run/rized/misc", "/usr/sbin/qvmanager/misc", kRootId);
    ASSERT_EQ(AddGroupPrivileges(), 0U);

    using std::filesystem::perms;
    const auto othersOf = [](const char* path) {
        return std::filesystem::status(path).permissions() & perms::others_all;
    };
    EXPECT_EQ(othersOf("/run/rized/misc"), perms::others_read | perms::others_exec);
    EXPECT_EQ(othersOf("/run/rized/other"), perms::others_read);
    EXPECT_EQ(othersOf("/run/rized/misc/hbahost_lock.sem"), perms::none) << "made anew";
}

// The groups share the lock files, so a member can hold one for as long as they like, and so can anyone who opened one
// while an older install's files stood (the first lock closes misc/ to them, but not the file that they hold open).
// Whoever holds it, the call gives up after its attempts; an outsider who cannot open the files holds nothing.
TEST(LockFile, AHolderIsWaitedOnOnlyOverTheAttempts)
{
    addLocalAccounts();
    const struct {
        const char* user;
        bool olderLayout;
        bool holds;
    } holders[] = {
        {kMember, false, true},
        {kOutsider, true, true},
        {kOutsider, false, false},
    };
    for (const auto& [user, olderLayout, holds] : holders) {
        for (const std::string name : {"lockFile", "hbahost_lock"}) {
            std::filesystem::remove_all(kMisc);
            if (olderLayout)
                makeOlderLayout();
            else
                ASSERT_EQ(AddGroupPrivileges(), 0U);
            putFile(kHostList, "192.0.2.9    # old\n");

            const std::string what = std::string{user} + (olderLayout ? " in an older install" : "") + " on " + name;
            const HeldLock holder{user, kMisc + name + ".sem", HeldLock::Kind::Shared};
            ASSERT_EQ(holder.held(), holds) << what;

            int descriptor = -1;
            ASSERT_EQ(RM_createSemaphore(0, name.c_str(), &descriptor), RM_LOCK_DONE) << what;
            const std::pair<uint32_t, clock::Duration> locked{holds ? RM_LOCK_FAILED : RM_LOCK_DONE, holds ? 5s : 0s};
            EXPECT_EQ(resultAndSleeps([&] { return RM_acquireSemaphore(descriptor); }), locked) << what;
            RM_releaseSemaphore(descriptor);
            RM_closeSemaphore(descriptor);

            if (name == "hbahost_lock") {
                const std::pair<uint32_t, clock::Duration> added{holds ? 1U : 0U, holds ? 5s : 0s};
                EXPECT_EQ(resultAndSleeps([] { return CRM_AddOrReplaceHostInHostFile(ipAddress("192.0.2.1"), "new"); }),
                          added)
                    << what;
                EXPECT_EQ(fileText(kHostList) == "192.0.2.9    # old\n", holds) << what;
                putFile(kHostList, "192.0.2.9    # old\n");
            }
        }
    }
}

// The groups' entries let a member write into a shared lock file, not only lock it, and give it a second name in a
// folder of theirs on the same file system, as the kernel lets an account that may read and write a file link it even
// where hard links are protected. Neither splits the lock: one that another process of root's opens meanwhile waits on
// the holder as before, and the groups keep their entries, however many times it is opened, locked and granted again.
TEST(LockFile, WhatAMemberDoesToItSplitsNoLock)
{
    struct Doing {
        const char* what;
        std::string command;
    };
    const KernelSetting setting{"/proc/sys/fs/protected_hardlinks", "1"};
    addLocalAccounts();
    std::filesystem::create_directories("/usr/sbin/qvmanager/Dump");
    ASSERT_EQ(AddGroupPrivileges(), 0U);
    int secondNames = 0;
    for (const std::string protection : {"1", "0"}) {
        setting.set(protection);
        for (const std::string name : {"lockFile", "hbahost_lock"}) {
            const std::string path = kMisc + name + ".sem";
            const std::string secondName = "/usr/sbin/qvmanager/Dump/" + std::to_string(++secondNames);
            for (const Doing& doing : {Doing{"written into", "echo written >> " + path},
                                       Doing{"given a second name", "ln " + path + " " + secondName}}) {
                const std::string what = name + " " + doing.what + ", setting " + protection;
                const LockFile first{name.c_str()};
                ASSERT_TRUE(first) << what;
                ASSERT_TRUE(userCan(kMember, doing.command)) << what;

                int descriptor = -1;
                ASSERT_EQ(RM_createSemaphore(0, name.c_str(), &descriptor), RM_LOCK_DONE) << what;
                const std::pair<uint32_t, clock::Duration> waited{RM_LOCK_FAILED, 5s};
                EXPECT_EQ(resultAndSleeps([&] { return RM_acquireSemaphore(descriptor); }), waited)
                    << what << ": held by the first";
                RM_closeSemaphore(descriptor);
                EXPECT_FALSE(LockFile{name.c_str()}) << what;
                ASSERT_EQ(AddGroupPrivileges(), 0U);
                EXPECT_EQ(shell("flock -n " + path + " echo free || echo held"), "held\n")
                    << what << ": after the grant";
                EXPECT_TRUE(userCan(kMember, "exec 3<>" + path)) << what;
            }
        }
    }
}

// An older install may have left misc/ open to every account, or to a group of the management groups' own. Whoever
// may write it could move a file of theirs onto a shared lock's name while root holds the lock, and root's next process
// would put a lock file of its own in that file's place and take the lock as well. So the first use of a shared lock
// closes misc/, as a lock of root's alone does.
TEST(LockFile, IsNotSplitThroughAnOpenMisc)
{
    addLocalAccounts();
    const struct {
        const char* what;
        std::string opening;
        const char* user;
    } layouts[] = {
        {"a misc open to every account", "chmod 777 " + kMisc, kOutsider},
        {"a misc of the group's", "chgrp qvmuser " + kMisc + " && chmod 770 " + kMisc, kMember},
    };
    const std::string name = kMisc + "hbahost_lock.sem";
    for (const auto& [what, opening, user] : layouts) {
        std::filesystem::remove_all(kMisc);
        std::filesystem::create_directories(kMisc);
        shell(opening);
        int first = -1;
        ASSERT_EQ(RM_createSemaphore(0, "hbahost_lock", &first), RM_LOCK_DONE) << what;
        ASSERT_EQ(RM_acquireSemaphore(first), RM_LOCK_DONE) << what;
        EXPECT_FALSE(userCan(user, ": > " + kMisc + "mine && mv -f " + kMisc + "mine " + name)) << what;

        int second = -1;
        ASSERT_EQ(RM_createSemaphore(0, "hbahost_lock", &second), RM_LOCK_DONE) << what;
        const std::pair<uint32_t, clock::Duration> waited{RM_LOCK_FAILED, 5s};
        EXPECT_EQ(resultAndSleeps([&] { return RM_acquireSemaphore(second); }), waited) << what;
        RM_closeSemaphore(second);
        RM_closeSemaphore(first);
    }
}

// An older install left misc/ open to every account, which may have put anything at the name of a lock of root's alone
// before root came: the lock is still taken at once, on root's own file, and is held against root's other processes.
TEST(LockFile, OneOfRootAloneReplacesWhatOthersLeftInAnOpenMisc)
{
    addLocalAccounts();
    const std::string name = kMisc + "wwnmgmt.sem";
    const std::string other = "/root/other";
    const struct {
        const char* what;
        std::function<void()> plant;
    } planted[] = {
        {"an outsider's file", [&] { EXPECT_EQ(asOutsider(": > " + name), 0); }},
        {"an outsider's FIFO", [&] { EXPECT_EQ(asOutsider("mkfifo " + name), 0); }},
        {"an outsider's link to a file of root's", [&] { EXPECT_EQ(asOutsider("ln -s " + other + " " + name), 0); }},
        {"an outsider's directory that holds a file",
         [&] { EXPECT_EQ(asOutsider("mkdir " + name + " && : > " + name + "/file"), 0); }},
        {"root's file that anyone may open", [&] { shell("install -m 644 /dev/null " + name); }},
        {"a second name of root's own file", [&] { std::filesystem::create_hard_link(other, name); }},
    };
    for (const auto& [what, plant] : planted) {
        std::filesystem::remove_all(kMisc);
        std::filesystem::create_directories(kMisc);
        std::filesystem::permissions(kMisc, std::filesystem::perms{0777});
        putFile(other, "other");
        std::filesystem::permissions(other, std::filesystem::perms{0600});
        plant();

        std::optional<LockFile> lock;
        const auto take = [&] {
            return static_cast<uint32_t>(static_cast<bool>(lock.emplace("wwnmgmt", Holders::None)));
        };
        EXPECT_EQ(resultAndSleeps(take), std::pair(1U, clock::Duration{})) << what;
        EXPECT_EQ(shell("stat -c '%F %u %a %h' " + name), "regular empty file 0 700 1\n") << what;
        EXPECT_EQ(shell("stat -c %a " + kMisc), "700\n") << what;
        EXPECT_EQ(shell("ls -A " + kMisc), "wwnmgmt.sem\n") << what << ": nothing of it is left";
        EXPECT_EQ(fileText(other), "other") << what;
        EXPECT_FALSE(LockFile("wwnmgmt", Holders::None)) << what << ": another process of root's";
    }
}

// An older install may have left misc/ to a group of the management groups' own, whose members could then put a file
// of theirs at the name of a lock of root's alone. The lock closes misc/ to its group too; the groups' entries, which
// the mode's group bits limit where they stand, still let the members at the shared lock files.
TEST(LockFile, OneOfRootAloneClosesMiscToItsGroup)
{
    addLocalAccounts();
    const struct {
        const char* what;
        const char* opening; // after "chgrp qvmuser misc && "
        bool entries;
    } layouts[] = {
        {"a misc of the group's", "chmod 770", false},
        {"the groups' entries and the group's own", "setfacl -m g::rwx", true},
    };
    for (const auto& [what, opening, entries] : layouts) {
        std::filesystem::remove_all(kMisc);
        if (entries)
            ASSERT_EQ(AddGroupPrivileges(), 0U);
        else
            std::filesystem::create_directories(kMisc);
        shell("chgrp qvmuser " + kMisc + " && " + opening + " " + kMisc);
        ASSERT_TRUE(userCan(kMember, ": > " + kMisc + "planted && rm " + kMisc + "planted")) << what;

        EXPECT_TRUE(LockFile("wwnmgmt", Holders::None)) << what;
        EXPECT_FALSE(userCan(kMember, ": > " + kMisc + "planted")) << what;
        EXPECT_EQ(userCan(kMember, "exec 3<>" + kMisc + "lockFile.sem"), entries) << what;
        EXPECT_FALSE(userCan(kOutsider, "ls " + kMisc)) << what;
    }
}

// The groups' entries let a member write the shared lock files, so she may mount a file system of her own over one
// where fusermount3 lets her; an older install that left misc/ open let any account mount one over a file of its own at
// the name of a lock of root's alone. One that never answers holds no process of root's: the lock fails at once, and
// the host list that it guards stays as it was.
TEST(LockFile, AsksNothingOfAFileSystemMountedAtItsName)
{
    ownMountNamespace();
    sim::installHost("empty");
    putFile(kMisc + "hbahost_lock.sem", "");
    const AccountsMount shared{AccountsMount::Kind::Silent, kMisc + "hbahost_lock.sem"};
    EXPECT_EQ(promptly([] { return CRM_AddOrReplaceHostInHostFile(ipAddress("192.0.2.1"), "first"); }), 1U);
    EXPECT_FALSE(std::filesystem::exists("/usr/sbin/qvmanager/hbahosts.lst"));

    std::filesystem::permissions(kMisc, std::filesystem::perms{0777});
    ASSERT_EQ(asOutsider(": > " + kMisc + "wwnmgmt.sem"), 0);
    const AccountsMount rootsAlone{AccountsMount::Kind::Silent, kMisc + "wwnmgmt.sem"};
    EXPECT_EQ(promptly([] { return LockFile("wwnmgmt", Holders::None) ? 1U : 0U; }), 0U);
}

TEST(LockFile, Failures)
{
    int descriptor = -1;
    std::filesystem::remove_all("/usr/sbin/qvmanager");
    EXPECT_EQ(RM_createSemaphore(0, "name", &descriptor), 33U);
    std::filesystem::create_directories("/usr/sbin/qvmanager");
    EXPECT_EQ(RM_createSemaphore(0, "no/such/name", &descriptor), 0U);
    EXPECT_EQ(RM_releaseSemaphore(descriptor), 0U);
    EXPECT_EQ(RM_acquireSemaphore(descriptor), 0U);
    EXPECT_EQ(sleptSoFar(), 5s) << "a pause after each of the five attempts";
}

} // namespace
} // namespace rized::test
