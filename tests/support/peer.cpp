// Further processes of a test.
#include "support/peer.h"

#include "base/text.h"
#include "support/clock.h"
#include "support/files.h"

#include <csignal>
#include <filesystem>
#include <map>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace rized::test {
namespace {

std::map<std::string, PeerBody>& peers()
{
    static std::map<std::string, PeerBody> byName;
    return byName;
}

// The peer's exit where it never sees its first thread end.
constexpr int kCannotTell = 3;

// The first thread is a zombie while the process has other threads. Its entry among the tasks is asked, as an emulator
// of another processor shows a made-up status of the process itself.
bool firstThreadEnded()
{
    const std::string status = fileText(formatText("/proc/self/task/%d/stat", ::getpid()));
    const size_t end = status.rfind(") ");
    return end != std::string::npos && status.compare(end + 2, 1, "Z") == 0;
}

} // namespace

Child::Child(const Arguments& command)
{
    std::vector<char*> words;
    for (const std::string& word : command)
        words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);

    std::fflush(nullptr);
    if (::posix_spawnp(&id_, words[0], nullptr, nullptr, words.data(), environ) != 0)
        throw std::runtime_error{"cannot start " + command[0]};
}

Child::~Child()
{
    if (id_ != 0) {
        ::kill(id_, SIGKILL);
        ::waitpid(id_, nullptr, 0);
    }
}

bool Child::succeeded()
{
    int status = -1;
    const pid_t id = std::exchange(id_, 0);
    while (id != 0 && ::waitpid(id, &status, 0) < 0 && errno == EINTR) {
    }
    return status == 0;
}

Arguments commandFor(const std::string& program, const Arguments& arguments)
{
    Arguments command;
    for (const std::string_view word : splitWords(EMULATOR))
        command.emplace_back(word);
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// Read at load time: in a mount namespace that a test made its own, the kernel may name the program by a path that
// leads nowhere, while the path read before still leads to it.
const std::string gThisProgram = std::filesystem::read_symlink("/proc/self/exe");

std::string thisProgram()
{
    return gThisProgram;
}

Child startPeer(const std::string& name, const Arguments& arguments)
{
    Arguments all{kPeerOption, name};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return Child{commandFor(thisProgram(), all)};
}

bool runPeer(const std::string& name, const Arguments& arguments)
{
    return startPeer(name, arguments).succeeded();
}

void onceTheFirstThreadEnded(void (*work)())
{
    std::thread{[work] {
        if (!eventually(firstThreadEnded))
            ::_exit(kCannotTell);
        work();
        ::_exit(EXIT_SUCCESS);
    }}.detach();
    ::pthread_exit(nullptr);
}

std::optional<bool> runPeerWhoseFirstThreadEnds(const std::string& name)
{
    // Its first thread unwinds through the test framework as it ends, so the framework's catching of exceptions is
    // off: a handler that caught the unwinding would end the process.
    Child peer = startPeer(name, {"--gtest_catch_exceptions=0"});
    siginfo_t end{};
    const bool ended = eventually([&] {
        end = {};
        return ::waitid(P_PID, static_cast<id_t>(peer.id()), &end, WEXITED | WNOHANG | WNOWAIT) == 0 && end.si_pid != 0;
    });
    if (ended && end.si_code == CLD_EXITED && end.si_status == kCannotTell) {
        (void)peer.succeeded();
        return std::nullopt;
    }
    return ended && peer.succeeded();
}

bool registerPeer(const char* name, PeerBody body)
{
    if (!peers().emplace(name, body).second)
        throw std::logic_error{std::string{"two peers are named "} + name};
    return true;
}

PeerBody findPeer(const std::string& name)
{
    return peers().at(name);
}

} // namespace rized::test
