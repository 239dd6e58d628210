// Idle processes that stand for the host's daemons. The document "daemons" holds their process ids.
#include "core/daemons.h"

#include "core/files.h"
#include "core/state.h"

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sim {
namespace {

using namespace std::chrono_literals;

pid_t processOf(const std::string& name)
{
    const StateLock lock;
    return document("daemons").value(name, 0);
}

bool hasName(pid_t process, const std::string& name)
{
    return readFile("/proc/" + std::to_string(process) + "/comm") == name + "\n";
}

// A process is named after the file that was executed, and a shell that ends leaves its children to process 1.
pid_t launch(const std::string& name)
{
    const std::string program = std::string{kStateDirectory} + "/" + name;
    std::filesystem::remove(program);
    std::filesystem::create_symlink("/bin/sleep", program);

    const char* const arguments[] = {"sh", "-c", R"("$0" infinity >/dev/null 2>&1 & echo $! >"$0.pid")",
                                     program.c_str(), nullptr};
    pid_t shell = 0;
    if (::posix_spawn(&shell, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
        throw std::runtime_error{"cannot start the daemon " + name};
    ::waitpid(shell, nullptr, 0);
    return std::stoi(readFile(program + ".pid").value());
}

} // namespace

pid_t startDaemon(const std::string& name)
{
    if (daemonRuns(name))
        return processOf(name);

    const pid_t process = launch(name);
    while (!hasName(process, name) && ::kill(process, 0) == 0)
        std::this_thread::sleep_for(1ms);
    set("daemons", "/" + name, process);
    return process;
}

void stopDaemon(const std::string& name)
{
    if (daemonRuns(name))
        ::kill(processOf(name), SIGKILL);
    while (daemonRuns(name))
        std::this_thread::sleep_for(1ms);
    set("daemons", "/" + name, 0);
}

bool daemonRuns(const std::string& name)
{
    return hasName(processOf(name), name);
}

} // namespace sim
