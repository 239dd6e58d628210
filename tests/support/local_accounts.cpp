// Local accounts of a test's own, and the file locks that they hold.
#include "support/local_accounts.h"

#include "base/descriptor.h"
#include "base/process.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace rized::test {
namespace {

constexpr std::string_view kHeld = "held\n";

void appendLine(const std::string& path, const std::string& line)
{
    putFile(path, fileText(path) + line + "\n");
}

} // namespace

void addLocalAccounts()
{
    appendLine("/etc/passwd", std::string{kOutsider} + ":x:4101:100::/:/bin/false");
    appendLine("/etc/passwd", std::string{kMember} + ":x:4102:100::/:/bin/false");
    appendLine("/etc/group", "qvmlocaluser:x:3101:");
    appendLine("/etc/group", std::string{"qvmuser:x:3102:"} + kMember);
    appendLine("/etc/group", "qvmlocaladmin:x:3103:");
    appendLine("/etc/group", "qvmadmin:x:3104:");
}

std::string withoutInput(const std::string& command)
{
    return "exec </dev/null\n" + command;
}

bool userCan(const std::string& user, const std::string& command)
{
    const auto result = runProgram(
        {"setpriv", "--reuid=" + user, "--regid=users", "--init-groups", "--", "/bin/sh", "-c", withoutInput(command)},
        Output::Discard, Output::Discard);
    EXPECT_TRUE(result) << "setpriv";
    return result && result->exitStatus == 0;
}

HeldLock::HeldLock(const std::string& user, const std::string& path, Kind kind)
{
    // flock(1) keeps the lock on a descriptor of its own while its command, which says so, sleeps. Both are in a
    // process group of their own, which the destructor ends.
    std::vector<std::string> command{"setpriv", "--reuid=" + user, "--regid=users", "--init-groups", "--"};
    const std::string how = kind == Kind::Shared ? "--shared" : "--exclusive";
    command.insert(command.end(),
                   {"flock", "--nonblock", "--close", how, path, "sh", "-c", "echo held; exec sleep 1d"});
    std::vector<char*> words;
    for (const std::string& word : command)
        words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);

    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        throw std::runtime_error{"pipe"};
    const Descriptor reader{ends[0]};
    Descriptor writer{ends[1]};

    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, writer.get(), STDOUT_FILENO);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    std::fflush(nullptr);
    const int failure = ::posix_spawnp(&holder_, words[0], &actions, &attributes, words.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    if (failure != 0)
        throw std::runtime_error{"cannot start setpriv"};

    // The command writes the word once the lock is held; a holder that cannot open the path ends without it.
    writer = Descriptor{};
    std::string said;
    std::array<char, 16> chunk{};
    for (ssize_t got = 1; got > 0 && said.size() < kHeld.size();) {
        got = ::read(reader.get(), chunk.data(), chunk.size());
        if (got > 0)
            said.append(chunk.data(), static_cast<size_t>(got));
    }
    held_ = said == kHeld;
}

HeldLock::~HeldLock()
{
    ::kill(-holder_, SIGKILL);
    ::waitpid(holder_, nullptr, 0);
}

} // namespace rized::test
