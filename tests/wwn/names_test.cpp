// Name changes, as the caller, a second process and the adapter see them over reboots.
#include "base/file_door.h"
#include "frame/port_lock.h"
#include "platform/mailbox_codes.h"
#include "support/accounts_mount.h"
#include "support/at_once.h"
#include "support/clock.h"
#include "support/file_faults.h"
#include "support/files.h"
#include "support/host.h"
#include "support/kernel_setting.h"
#include "support/local_accounts.h"
#include "support/peer.h"
#include "wwn/log_file.h"
#include "wwn/state_file.h"

#include <rized/rized.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>

namespace rized::test {
namespace {

using testing::HasSubstr;

constexpr const char* kStateFile = "/usr/sbin/qvmanager/RMRepository/wwnmgmt.dat";

// Board 0 of every host here, and the names that the tests give it.
const std::string kFactory = "100000007e000100 200000007e000100";
const std::string kNew = "2100112233445566 2200112233445566";

using Outcome = std::pair<RM_STATUS, RM_WWN_STATUS>;

template <typename Call>
Outcome untilDone(Call call)
{
    Outcome outcome;
    EXPECT_TRUE(eventually([&] { return (outcome.first = call(&outcome.second)) != 97; }));
    return outcome;
}

Outcome change(uint32_t board, const std::string& names, uint32_t type)
{
    const HBA_NAME wwpn = nameFrom(names.substr(0, 16));
    const HBA_NAME wwnn = nameFrom(names.substr(17));
    return untilDone([&](RM_WWN_STATUS* detail) { return LRM_ChangeWWN(portName(board), wwpn, wwnn, type, detail); });
}

// "WWPN WWNN detail", the detail alone when no names were written, or the status of a failure.
std::string read(uint32_t kind, uint32_t board = 0)
{
    HBA_NAME wwpn{};
    HBA_NAME wwnn{};
    RM_WWN_STATUS detail = -1;
    if (const RM_STATUS status = LRM_ReadWWN(portName(board), kind, &wwpn, &wwnn, &detail))
        return "status " + std::to_string(status);
    const std::string names = testing::PrintToString(wwpn) + " " + testing::PrintToString(wwnn) + " ";
    return (isZero(wwpn) ? "" : names) + std::to_string(detail);
}

// The volatile, non-volatile, factory, current and configured names of board 0, as a new process reads them.
PEER(Reads)
{
    startLibrary();
    for (uint32_t kind = 0; kind < arguments.size(); ++kind)
        EXPECT_EQ(read(kind), arguments[kind]) << "kind " << kind;
}

PEER(ReadsTheConfiguredNames)
{
    startLibrary();
    EXPECT_EQ(read(RM_WWN_READ_CONFIGURED), arguments.at(0));
}

// Of boards 0 and 1.
PEER(ReadsTheConfiguredNamesOfBoth)
{
    startLibrary();
    EXPECT_EQ(read(RM_WWN_READ_CONFIGURED, 0), arguments.at(0));
    EXPECT_EQ(read(RM_WWN_READ_CONFIGURED, 1), arguments.at(1));
}

PEER(Changes)
{
    startLibrary();
    EXPECT_EQ(change(std::stoul(arguments[0]), arguments[1], std::stoul(arguments[2], nullptr, 0)).first, 0U);
}

PEER(RestoresTheFactoryNames)
{
    startLibrary();
    const auto restore = [](RM_WWN_STATUS* detail) {
        return LRM_RestoreWWN(portName(0), RM_WWN_RESTORE_FACTORY, detail);
    };
    EXPECT_EQ(untilDone(restore), Outcome(0, 6));
}

class NameChange : public testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(On, NameChange, testing::Values("orvela", "brisko"), [](auto kind) { return kind.param; });

TEST_P(NameChange, VolatileNamesSurviveAWarmRebootButNotAColdOne)
{
    startOn(adapters({GetParam()}));
    ASSERT_EQ(change(0, kNew, RM_WWN_CHANGE_VOLATILE), Outcome(0, 5));
    EXPECT_EQ(change(0, "2100000000000009 2200000000000009", RM_WWN_CHANGE_VOLATILE), Outcome(89, 0));
    EXPECT_TRUE(nothingIsHeld());
    EXPECT_TRUE(runPeer("Reads", {"9", kFactory + " 1", kFactory + " 0", kFactory + " 4", kNew + " 5"}));

    sim::reboot(sim::Reboot::Warm);
    EXPECT_TRUE(runPeer("Reads", {kNew + " 1", kFactory + " 2", kFactory + " 0", kNew + " 3", "9"}));

    sim::reboot(sim::Reboot::Cold);
    EXPECT_TRUE(runPeer("Reads", {"9", kFactory + " 1", kFactory + " 0", kFactory + " 4", "9"}));
}

TEST_P(NameChange, NonVolatileNamesLastUntilTheyAreRestored)
{
    startOn(adapters({GetParam()}));
    ASSERT_EQ(change(0, kNew, RM_WWN_CHANGE_NON_VOLATILE), Outcome(0, 6));
    EXPECT_TRUE(runPeer("Reads", {"9", kFactory + " 1", kFactory + " 0", kFactory + " 4", kNew + " 6"}));

    sim::reboot(sim::Reboot::Cold);
    EXPECT_TRUE(runPeer("Reads", {"9", kNew + " 1", kFactory + " 0", kNew + " 4", "9"}));

    EXPECT_TRUE(runPeer("RestoresTheFactoryNames"));
    sim::reboot(sim::Reboot::Warm);
    EXPECT_EQ(portName(0), nameFrom("100000007e000100"));
}

TEST_P(NameChange, ARestoreAlsoClearsTheVolatileNamesThatRun)
{
    sim::installHost(adapters({GetParam()}));
    ASSERT_TRUE(runPeer("Changes", {"0", kNew, "0"}));
    sim::reboot(sim::Reboot::Warm);

    EXPECT_TRUE(runPeer("RestoresTheFactoryNames"));
    sim::reboot(sim::Reboot::Warm);
    EXPECT_EQ(portName(0), nameFrom("100000007e000100"));
}

TEST(Names, RefusesBadAndTakenNames)
{
    startOn({{"extends", "san"}, {"adapters", adapters({"orvela", {{"kind", "jorunde"}, {"fabric", "other"}}})}});
    const struct {
        const char* why;
        uint32_t board;
        std::string names;
        uint32_t type;
        Outcome outcome;
    } cases[] = {
        {"a target that the other port sees", 0, "502a4c0000000a01 2200112233445566", 1, {91, 10}},
        {"the fabric's name", 0, "100002a4c0000001 2200112233445566", 1, {91, 10}},
        {"a local port that is not on the fabric", 0, "100000007e000200 2200112233445566", 1, {91, 10}},
        {"malformed", 0, "4100112233445566 2200112233445566", 1, {5, 0}},
        {"two equal names", 0, "2100112233445566 2100112233445566", 1, {90, 0}},
        {"the factory names, volatile", 0, kFactory, 0, {89, 13}},
        {"no volatile support", 2, kNew, 0, {89, 0}},
        {"an unknown type", 0, kNew, 2, {1, 0}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(change(each.board, each.names, each.type), each.outcome) << each.why;

    EXPECT_EQ(read(RM_WWN_READ_CONFIGURED), "9");
    EXPECT_EQ(fileText(kStateFile), "");
    EXPECT_TRUE(nothingIsHeld());
}

TEST(Names, ZerosAreNoRestoreOfNamesThatCouldNotBeRead)
{
    startOn(adapters({"orvela"}));
    sim::failCalls({"", {{"board", 0}, {"command", MBX_DUMP}}}, {.times = sim::kAlways});
    ASSERT_EQ(read(RM_WWN_READ_FACTORY), "status 1");

    EXPECT_EQ(change(0, "0000000000000000 0000000000000000", RM_WWN_CHANGE_NON_VOLATILE), Outcome(5, 0));
}

TEST(Names, CapabilitiesAndGates)
{
    const Json unmanaged = {{"kind", "jorunde"}, {"pci", {{"device", "0x3200"}}}};
    startOn(adapters({"orvela", "jorunde", "target-mode", unmanaged}));
    const auto capability = [](HBA_NAME port) {
        uint32_t word = 0;
        const RM_STATUS status = LRM_GetWWNCapability(port, &word);
        return status != 0 ? status : word;
    };

    EXPECT_EQ(capability(HBA_NAME{}), 190U) << "no record is set up yet";
    EXPECT_EQ(capability(portName(5)), 92U);
    EXPECT_EQ(capability(portName(0)), 0x100cU);
    EXPECT_EQ(capability(portName(2)), 0x1004U);
    EXPECT_EQ(capability(portName(3)), 9U);
    EXPECT_EQ(read(RM_WWN_READ_VOLATILE, 2), "status 89");
    RM_WWN_STATUS detail = 0;
    EXPECT_EQ(LRM_ReadWWN(portName(0), RM_WWN_READ_CURRENT, nullptr, nullptr, &detail), 186U);

    ASSERT_EQ(change(0, kNew, RM_WWN_CHANGE_NON_VOLATILE).first, 0U);
    EXPECT_EQ(capability(portName(5)), 92U) << "after the background pass too";
}

TEST(Names, AFailedChangeLeavesNothingPending)
{
    startOn(adapters({"orvela"}));
    shortenBlockingWaits();
    {
        const PortLock busy{portName(0)};
        EXPECT_EQ(change(0, kNew, RM_WWN_CHANGE_NON_VOLATILE | RM_WWN_SKIP_CHECKS), Outcome(64, 0));
    }
    sim::failCalls({"", {{"command", MBX_WRITE_NV}}}, {.reply = {{"mailboxStatus", 254}}});
    EXPECT_EQ(change(0, kNew, RM_WWN_CHANGE_NON_VOLATILE), Outcome(1, 0));

    EXPECT_EQ(read(RM_WWN_READ_CONFIGURED), "9");
    EXPECT_TRUE(nothingIsHeld());
}

TEST(Names, KeepsTheChangeThatAnotherProcessStored)
{
    startOn(adapters({"orvela"}));
    ASSERT_EQ(read(RM_WWN_READ_CONFIGURED), "9");
    ASSERT_TRUE(runPeer("Changes", {"0", kNew, "0x80000001"}));

    ASSERT_EQ(change(1, "2100000000000001 2200000000000001", RM_WWN_CHANGE_NON_VOLATILE).first, 0U);
    EXPECT_EQ(read(RM_WWN_READ_CONFIGURED), kNew + " 6");

    const Bytes file = fileBytes(kStateFile);
    ASSERT_EQ(file.size(), 192U);
    const ByteReader second{std::span{file}.subspan(96), ByteOrder::Host};
    EXPECT_EQ(second.u32At(0), 1U);
    EXPECT_EQ(toName(second.bytesAt(68, 8)), nameFrom("2100000000000001"));
    EXPECT_EQ(second.u32At(84), 2U);
}

TEST(Names, ADamagedStateFileIsHarmless)
{
    startOn(adapters({"orvela"}));
    ASSERT_EQ(change(0, kNew, RM_WWN_CHANGE_NON_VOLATILE).first, 0U);
    const std::string whole = fileText(kStateFile);

    putFile(kStateFile, whole.substr(0, 95));
    EXPECT_TRUE(runPeer("Reads", {kNew + " 1", kNew + " 2", kFactory + " 0", kFactory + " 3", "9"}));
    putFile(kStateFile, std::string(whole).replace(84, 4, "????"));
    EXPECT_EQ(read(RM_WWN_READ_CONFIGURED), "0");
}

// Where the kernel leaves hard links unprotected, a member can give a file that only root may read the name of the
// state file. The records of the other boards would be copied from it into the new file, which anyone may read.
TEST(Names, AStateFileWithASecondNameIsReadAsNone)
{
    startOn(adapters({"orvela"}));
    const std::string secret(192, 's');
    putFile("/root/secret", secret);
    std::filesystem::permissions("/root/secret", std::filesystem::perms::owner_read);
    std::filesystem::create_hard_link("/root/secret", kStateFile);

    ASSERT_EQ(change(1, "2100000000000001 2200000000000001", RM_WWN_CHANGE_NON_VOLATILE).first, 0U);
    EXPECT_EQ(fileText("/root/secret"), secret);
    const Bytes file = fileBytes(kStateFile);
    ASSERT_EQ(file.size(), 192U);
    EXPECT_EQ(ByteReader(file, ByteOrder::Host).u32At(0), 0U) << "the first board's own record";
}

// Where the kernel leaves hard links unprotected, root's own state file that a strict umask keeps from the other
// accounts still holds the changes that wait: a new file of root's that is no more open than it lends no one anything.
class StrictUmask : public testing::TestWithParam<mode_t> {};
INSTANTIATE_TEST_SUITE_P(Of, StrictUmask, testing::Values(027, 077));

TEST_P(StrictUmask, KeepsTheChangeForTheNextProcessWhereHardLinksAreUnprotected)
{
    const KernelSetting unprotected{"/proc/sys/fs/protected_hardlinks", "0"};
    ::umask(GetParam());
    startOn(adapters({"orvela"}));
    ASSERT_EQ(change(0, kNew, RM_WWN_CHANGE_NON_VOLATILE), Outcome(0, 6));
    EXPECT_EQ(shell("stat -c '%u:%g %a' " + std::string{kStateFile}), GetParam() == 077 ? "0:0 600\n" : "0:0 640\n");
    EXPECT_TRUE(runPeer("ReadsTheConfiguredNames", {kNew + " 6"}));

    ASSERT_TRUE(runPeer("Changes", {"1", "2100000000000001 2200000000000001", "1"}));
    EXPECT_TRUE(runPeer("ReadsTheConfiguredNames", {kNew + " 6"})) << "a change of another board keeps this one";
}

// One record, of a board that no host here has.
constexpr uint32_t kStoredBoard = 7;

// Where hard links are unprotected, a member can give any file of the host a second name at the state file's, which is
// its only one once its first has been written over. Its records would go into the new file, which carries the mark of
// the library's own and may be sent to a peer: only a file that could have been sent already is read, one that every
// account may read or one that the library wrote there.
TEST(Names, AStaleNameIsReadOnlyWhereItCouldHaveBeenSent)
{
    const KernelSetting unprotected{"/proc/sys/fs/protected_hardlinks", "0"};
    addLocalAccounts();
    const std::string repository = "/usr/sbin/qvmanager/RMRepository";
    std::filesystem::create_directories(repository);
    shell("chgrp qvmuser " + repository + " && chmod 770 " + repository);
    enum class Name { Outlived, BesideTheFirst, OfRootsLink, WrittenHere };
    const struct {
        const char* what;
        const char* owner; // as chown(1) takes it
        mode_t mode;
        const char* entry; // as setfacl -m takes it
        Name name;
        bool read;
    } files[] = {
        {"root's own", "0:0", 0600, nullptr, Name::Outlived, false},
        {"root's in another group", "0:100", 0640, nullptr, Name::Outlived, false},
        {"root's with an entry", "0:0", 0640, "u:otto:r", Name::Outlived, false},
        {"root's with its first name", "0:0", 0600, nullptr, Name::BesideTheFirst, false},
        {"root's link to root's own", "0:0", 0600, nullptr, Name::OfRootsLink, false},
        {"another account's in root's group", "4001:0", 0600, nullptr, Name::Outlived, false},
        {"every account's to read", "4001:100", 0644, nullptr, Name::Outlived, true},
        {"the library's own", "0:0", 0600, nullptr, Name::WrittenHere, true},
    };
    for (const auto& file : files) {
        const std::string original = "/root/original";
        Bytes record(96);
        std::memcpy(record.data(), &kStoredBoard, sizeof kStoredBoard);
        putFile(original, record);
        shell(formatText("chown %s %s && chmod %o %s", file.owner, original.c_str(), file.mode, original.c_str()));
        if (file.entry != nullptr)
            shell(std::string{"setfacl -m "} + file.entry + " " + original);
        std::filesystem::remove(kStateFile);
        if (file.name == Name::WrittenHere) {
            ASSERT_TRUE(writeThroughDoor(kStateFile, record, file.mode));
        } else if (file.name == Name::OfRootsLink) {
            std::filesystem::create_symlink(original, "/root/link");
            ASSERT_EQ(::link("/root/link", kStateFile), 0);
            std::filesystem::remove("/root/link");
        } else {
            std::filesystem::create_hard_link(original, kStateFile);
        }
        if (file.name == Name::Outlived) {
            putFile(original + ".new", "new");
            std::filesystem::rename(original + ".new", original);
        }

        LogFile log;
        EXPECT_EQ(ReadExecute(1, log).at(0).board == kStoredBoard, file.read) << file.what;
    }
}

TEST(Names, OneChangeRunsAtATimeAndItsResultIsGivenOnce)
{
    startOn(adapters({"orvela"}));
    sim::Hold hold{{"", {{"command", MBX_WRITE_NV}}}};
    constexpr uint32_t kType = RM_WWN_CHANGE_NON_VOLATILE | RM_WWN_SKIP_CHECKS;

    std::jthread first{[] { EXPECT_EQ(change(0, kNew, kType), Outcome(0, 6)); }};
    ASSERT_TRUE(hold.reached());
    RM_WWN_STATUS detail = 0;
    EXPECT_EQ(LRM_ChangeWWN(portName(1), nameFrom("21"), nameFrom("22"), kType, &detail), 97U);
    EXPECT_EQ(read(RM_WWN_READ_FACTORY), kFactory + " 0") << "reads go on meanwhile";
    hold.release();
    first.join();

    EXPECT_EQ(sim::countCalls({"", {{"command", MBX_WRITE_NV}}}), 1U);
}

// What may stand in the state file's way while a change is made, and who holds it there.
struct Obstacle {
    const char* name;
    uint32_t type;
    void (*arrange)();  // after the library has started
    const char* holder; // the account that holds `held` over the call, if any
    const char* held;
    bool stored;  // whether another process learns of the change
    bool delayed; // whether the file waits for the holder over the attempts at its lock
};

const std::string kRepository = "/usr/sbin/qvmanager/RMRepository";

void PrintTo(const Obstacle& obstacle, std::ostream* stream)
{
    *stream << obstacle.name;
}

const Obstacle kObstacles[] = {
    // The repository setting leads elsewhere, so the start makes no RMRepository/.
    {"NoRepositoryVolatile", RM_WWN_CHANGE_VOLATILE, [] { std::filesystem::remove_all(kRepository); }, nullptr, nullptr,
     false, false},
    {"NoRepositoryNonVolatile", RM_WWN_CHANGE_NON_VOLATILE, [] { std::filesystem::remove_all(kRepository); }, nullptr,
     nullptr, false, false},
    // The groups may open RMRepository/, and so may anyone where an installer left it 0755.
    {"AMemberHoldsTheRepository", RM_WWN_CHANGE_VOLATILE, [] { ASSERT_EQ(AddGroupPrivileges(), 0U); }, kMember,
     "/usr/sbin/qvmanager/RMRepository", true, false},
    {"AnOutsiderHoldsAnOpenRepository", RM_WWN_CHANGE_NON_VOLATILE,
     [] { std::filesystem::permissions(kRepository, std::filesystem::perms{0755}); }, kOutsider,
     "/usr/sbin/qvmanager/RMRepository", true, false},
    // Another of root's processes, which stores a change of its own, or is stuck while it does.
    {"AnotherProcessHoldsTheStoresLock", RM_WWN_CHANGE_VOLATILE,
     [] {
         int descriptor = -1;
         ASSERT_EQ(RM_createSemaphore(0, "wwnmgmt", &descriptor), RM_LOCK_DONE);
         RM_closeSemaphore(descriptor);
     },
     "root", "/usr/sbin/qvmanager/misc/wwnmgmt.sem", true, true},
    // An older install left misc/ open to every account, which may then put a lock file of its own at the name and
    // hold it: the lock of the state file stays root's alone.
    {"AnOutsiderHoldsALockFileOfTheirsInAnOpenMisc", RM_WWN_CHANGE_NON_VOLATILE,
     [] {
         std::filesystem::create_directories("/usr/sbin/qvmanager/misc");
         std::filesystem::permissions("/usr/sbin/qvmanager/misc", std::filesystem::perms{0777});
     },
     kOutsider, "/usr/sbin/qvmanager/misc/wwnmgmt.sem", true, false},
};

class StateFileInTheWay : public testing::TestWithParam<Obstacle> {};
INSTANTIATE_TEST_SUITE_P(When, StateFileInTheWay, testing::ValuesIn(kObstacles), testing::PrintToStringParamName());

// The adapter has the new names once it has taken them, so the change has been made, whatever keeps the state file
// from recording it or delays it, and this process shows it as waiting. Neither the port nor the engine waits for the
// file meanwhile.
TEST_P(StateFileInTheWay, TheChangeIsMadeAndWaitsForTheReboot)
{
    const Obstacle& obstacle = GetParam();
    addLocalAccounts();
    sim::installHost(adapters({"orvela"}));
    if (!obstacle.stored)
        putFile("/etc/tavrinRMConfig", "RepositoryDir:/srv/images\n");
    startLibrary();
    obstacle.arrange();
    const RM_WWN_STATUS waits = obstacle.type == RM_WWN_CHANGE_VOLATILE ? 5 : 6;
    const HBA_NAME wwpn = nameFrom(kNew.substr(0, 16));
    const HBA_NAME wwnn = nameFrom(kNew.substr(17));
    RM_WWN_STATUS detail = 0;
    const auto changeOnce = [&] {
        return LRM_ChangeWWN(portName(0), wwpn, wwnn, obstacle.type | RM_WWN_SKIP_CHECKS, &detail);
    };
    {
        std::optional<HeldLock> holder;
        if (obstacle.holder != nullptr) {
            holder.emplace(obstacle.holder, obstacle.held, HeldLock::Kind::Exclusive);
            ASSERT_TRUE(holder->held());
        }
        uint32_t status = 97;
        {
            // A pause between two attempts at a lock lasts until the test has looked at the port.
            const SleepsHeld pauses{1s};
            ASSERT_EQ(promptly(changeOnce), 97U);
            bool paused = false;
            ASSERT_TRUE(
                eventually([&] { return (paused = pauses.waiting() == 1) || (status = promptly(changeOnce)) != 97; }));
            EXPECT_EQ(paused, obstacle.delayed) << "a pause between attempts at the lock";
            shortenBlockingWaits();
            EXPECT_EQ(PortLock{portName(0)}.status(), 0U) << "a call on the port meanwhile";
            EXPECT_EQ(promptly([] { return LRM_ReadWWN(portName(0), RM_WWN_READ_CURRENT, nullptr, nullptr, nullptr); }),
                      186U);
        }
        EXPECT_TRUE(eventually([&] { return status != 97 || (status = promptly(changeOnce)) != 97; }));
        EXPECT_EQ(Outcome(status, detail), Outcome(0, waits));
        EXPECT_EQ(read(RM_WWN_READ_CONFIGURED), kNew + " " + std::to_string(waits));
        if (obstacle.type == RM_WWN_CHANGE_VOLATILE) {
            EXPECT_EQ(change(0, "2100000000000009 2200000000000009", RM_WWN_CHANGE_VOLATILE), Outcome(89, 0));
        }
    }
    EXPECT_TRUE(runPeer("ReadsTheConfiguredNames", {obstacle.stored ? kNew + " " + std::to_string(waits) : "9"}));
}

// The groups may write the repository, so a member may put a file of hers at the state file's name and mount a file
// system of her own over it where fusermount3 lets her. One that never answers holds no change: it is made, and waits
// for the reboot, as where anything else keeps the file from recording it.
TEST(Names, AFileSystemMountedAtTheStateFileHoldsNoChange)
{
    ownMountNamespace();
    sim::installHost(adapters({"orvela"}));
    startLibrary();
    putFile(kStateFile, "");
    const AccountsMount silent{AccountsMount::Kind::Silent, kStateFile};
    Outcome outcome;
    promptly([&] {
        outcome = change(0, kNew, RM_WWN_CHANGE_VOLATILE);
        return 0U;
    });
    EXPECT_EQ(outcome, Outcome(0, 5));
    EXPECT_EQ(read(RM_WWN_READ_CONFIGURED), kNew + " 5");
}

// The repository as this process alone sees it from now on: read as before, and written no more. The process must not
// have started a thread yet.
class ReadOnlyRepository {
public:
    ReadOnlyRepository()
    {
        EXPECT_EQ(::unshare(CLONE_NEWNS), 0);
        EXPECT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
        EXPECT_EQ(::mount(kRepository.c_str(), kRepository.c_str(), nullptr, MS_BIND, nullptr), 0);
        EXPECT_EQ(::mount(nullptr, kRepository.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
    }
    ~ReadOnlyRepository() { ::umount2(kRepository.c_str(), MNT_DETACH); }
    ReadOnlyRepository(const ReadOnlyRepository&) = delete;
    ReadOnlyRepository& operator=(const ReadOnlyRepository&) = delete;
};

// The state file holds an earlier change, which the new one replaces in the adapter but not in the file: what this
// process shows, and the refusal of a second volatile change, follow the adapter, not the file.
TEST(Names, AChangeThatTheFileCannotRecordOutweighsTheOneThatItHolds)
{
    const std::string earlier = "2100000000000007 2200000000000007";
    sim::installHost(adapters({"orvela"}));
    ASSERT_TRUE(runPeer("Changes", {"0", earlier, "0x80000001"}));
    const ReadOnlyRepository readOnly;
    startLibrary();
    ASSERT_EQ(read(RM_WWN_READ_CONFIGURED), earlier + " 6");

    ASSERT_EQ(change(0, kNew, RM_WWN_CHANGE_VOLATILE | RM_WWN_SKIP_CHECKS), Outcome(0, 5));
    EXPECT_EQ(read(RM_WWN_READ_CONFIGURED), kNew + " 5");
    EXPECT_EQ(change(0, "2100000000000009 2200000000000009", RM_WWN_CHANGE_VOLATILE | RM_WWN_SKIP_CHECKS),
              Outcome(89, 0));
    EXPECT_EQ(sim::countCalls({"", {{"command", MBX_WRITE_VOLATILE}}}), 1U);
}

// A process out of descriptors, say, or denied the file by a security module, cannot open the state file that stands
// there, which holds other processes' changes: it is left as it is, and the change that could not be stored waits in
// this process, as where the file cannot be written.
const std::string kOther = "2100000000000001 2200000000000001";

// Every open of the state file fails with the error numbered by the argument.
PEER(ChangesWithoutTheStateFile)
{
    startLibrary();
    files::failOpens("wwnmgmt.dat", std::stoi(arguments.at(0)));
    EXPECT_EQ(change(0, kNew, RM_WWN_CHANGE_NON_VOLATILE | RM_WWN_SKIP_CHECKS), Outcome(0, 6));
    EXPECT_EQ(read(RM_WWN_READ_CONFIGURED), kNew + " 6");
    EXPECT_GT(files::failedOpens(), 0U);
}

class StateFileThatCannotBeOpened : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(With, StateFileThatCannotBeOpened, testing::Values(EMFILE, ENFILE, EACCES, EIO, ENOMEM),
                         [](const auto& error) { return std::string{strerrorname_np(error.param)}; });

TEST_P(StateFileThatCannotBeOpened, IsNotReplacedByAProcessThatNeverReadIt)
{
    sim::installHost(adapters({"orvela"}));
    setLogMode(0x8000);
    ASSERT_TRUE(runPeer("Changes", {"1", kOther, "1"}));
    const Bytes stored = fileBytes(kStateFile);

    EXPECT_TRUE(runPeer("ChangesWithoutTheStateFile", {std::to_string(GetParam())}));
    EXPECT_EQ(fileBytes(kStateFile), stored);
    EXPECT_THAT(fileText("/usr/sbin/qvmanager/wwnmgmt.log"),
                HasSubstr("[WriteExecute] The state file was not read for board 0. It is left as it is"));
    EXPECT_TRUE(runPeer("ReadsTheConfiguredNamesOfBoth", {"9", kOther + " 6"}));
}

// How the state file fails once, as a change is stored: its open, or its first read once it is open.
struct Failure {
    const char* name;
    void (*fail)();
    unsigned (*failed)();
};

void PrintTo(const Failure& failure, std::ostream* stream)
{
    *stream << failure.name;
}

const Failure kFailures[] = {
    {"Open", [] { files::failOpens("wwnmgmt.dat", EMFILE, 1, 1); }, files::failedOpens},
    {"Read", [] { files::failReads("wwnmgmt.dat", EIO, 1, 1); }, files::failedReads},
};

class StateFileThatFails : public testing::TestWithParam<Failure> {};
INSTANTIATE_TEST_SUITE_P(In, StateFileThatFails, testing::ValuesIn(kFailures), testing::PrintToStringParamName());

// This process read the file when it began, and another has stored a change since.
TEST_P(StateFileThatFails, AsTheChangeIsStoredIsNotReplaced)
{
    startOn(adapters({"orvela"}));
    ASSERT_EQ(read(RM_WWN_READ_CONFIGURED, 0), "9");
    ASSERT_EQ(read(RM_WWN_READ_CONFIGURED, 1), "9");
    ASSERT_TRUE(runPeer("Changes", {"1", kOther, "1"}));

    GetParam().fail();
    EXPECT_EQ(change(0, kNew, RM_WWN_CHANGE_NON_VOLATILE | RM_WWN_SKIP_CHECKS), Outcome(0, 6));
    EXPECT_EQ(GetParam().failed(), 1U);
    files::clearFaults();
    EXPECT_EQ(read(RM_WWN_READ_CONFIGURED, 0), kNew + " 6");
    EXPECT_TRUE(runPeer("ReadsTheConfiguredNamesOfBoth", {"9", kOther + " 6"}));
}

// The first call of this process fills board 0's record from the adapter while the file cannot be opened.
PEER(ChangesAfterAFailedFirstRead)
{
    startLibrary();
    files::failOpens("wwnmgmt.dat", EMFILE, 1, 1);
    EXPECT_EQ(read(RM_WWN_READ_CURRENT), kFactory + " 4");
    EXPECT_EQ(files::failedOpens(), 1U);
    EXPECT_EQ(change(0, kOther, RM_WWN_CHANGE_VOLATILE | RM_WWN_SKIP_CHECKS), Outcome(89, 0))
        << "a second volatile change before the reboot";
}

TEST(UnreadableStateFile, AtTheFirstCallLeavesNoRecordOfTheAdaptersInItsPlace)
{
    sim::installHost(adapters({"orvela"}));
    ASSERT_TRUE(runPeer("Changes", {"0", kNew, "0x80000000"}));
    EXPECT_TRUE(runPeer("ChangesAfterAFailedFirstRead"));
    EXPECT_TRUE(runPeer("ReadsTheConfiguredNames", {kNew + " 5"}));
    EXPECT_EQ(sim::countCalls({"", {{"command", MBX_WRITE_VOLATILE}}}), 1U);
}

PEER(UnloadsDuringAChange)
{
    startLibrary();
    RM_WWN_STATUS detail = 0;
    EXPECT_EQ(LRM_ChangeWWN(portName(0), nameFrom(kNew.substr(0, 16)), nameFrom(kNew.substr(17)), 0x80000001, &detail),
              97U);
    EXPECT_TRUE(eventually([] { return fileText("held") == "yes"; }));
    std::atexit([] { putFile("unloading", "yes"); });
}

TEST(Names, UnloadingFinishesAndStoresTheChange)
{
    sim::installHost(adapters({"orvela"}));
    setLogMode(0x8000);
    sim::Hold hold{{"", {{"command", MBX_WRITE_NV}}}};
    Child peer = startPeer("UnloadsDuringAChange");
    ASSERT_TRUE(hold.reached());
    putFile("held", "yes");
    ASSERT_TRUE(eventually([] { return fileText("unloading") == "yes"; }));
    std::this_thread::sleep_for(100ms); // the later the release, the surer that it meets the unloading
    hold.release();
    EXPECT_TRUE(peer.succeeded());

    const std::string log = fileText("/usr/sbin/qvmanager/wwnmgmt.log");
    EXPECT_THAT(log, testing::StartsWith(std::string(51, '~') + "\n World Wide Name Management\n Run date: "));
    EXPECT_THAT(log, HasSubstr("Config. Type:  2\nConfig. WWPN:  21:00:11:22:33:44:55:66\n"));
    EXPECT_TRUE(runPeer("Reads", {"9", kFactory + " 1", kFactory + " 0", kFactory + " 4", kNew + " 6"}));
}

} // namespace
} // namespace rized::test
