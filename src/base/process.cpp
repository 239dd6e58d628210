// Running other programs.
#include "base/process.h"

#include "base/descriptor.h"
#include "base/scope_exit.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rized {
namespace {

constexpr int kSignalStatusBase = 128;

std::optional<pid_t> spawn(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t& actions)
{
    std::vector<char*> vector;
    vector.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        vector.push_back(const_cast<char*>(argument.c_str()));
    vector.push_back(nullptr);

    pid_t child = 0;
    if (arguments.empty() || ::posix_spawnp(&child, vector[0], &actions, nullptr, vector.data(), environ) != 0)
        return std::nullopt;
    return child;
}

std::optional<int> waitFor(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kSignalStatusBase + WTERMSIG(status);
}

} // namespace

std::optional<ProgramResult> runProgram(const std::vector<std::string>& arguments, Output output, Output errors)
{
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return std::nullopt;
    const ScopeExit destroy{[&] { ::posix_spawn_file_actions_destroy(&actions); }};

    Descriptor reader;
    Descriptor writer;
    if (output == Output::Capture) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return std::nullopt;
        reader = Descriptor{ends[0]};
        writer = Descriptor{ends[1]};
        ::posix_spawn_file_actions_adddup2(&actions, writer.get(), STDOUT_FILENO);
    }
    if (output == Output::Discard)
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errors == Output::Discard)
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto child = spawn(arguments, actions);
    if (!child)
        return std::nullopt;

    writer.close();
    std::string captured = reader ? reader.readToEnd().value_or("") : "";
    reader.close();

    const auto status = waitFor(*child);
    if (!status)
        return std::nullopt;
    return ProgramResult{*status, std::move(captured)};
}

} // namespace rized
