// Rebuilding the initial ram disk, in a thread or in a process that outlives the command-line tool.
#include "queries/driver/ram_disk.h"

#include "base/clock.h"
#include "base/file.h"
#include "base/process.h"
#include "base/scope_exit.h"
#include "frame/daemons.h"
#include "frame/guarded.h"
#include "frame/log.h"
#include "frame/port_semaphores.h"

#include <semaphore.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <list>
#include <mutex>
#include <thread>

namespace rized {
namespace {

// Free at 1. Root's own, as every account may leave a file in /dev/shm under its name.
constexpr const char* kSemaphore = "/createTvnRamDisk";
constexpr const char* kInstallScript = "/usr/sbin/qvmanager/scripts/tvfc-install";
constexpr auto kSettlingTime = 5s;
constexpr int kNoProcessGroup = 255;

void create_init_ram_disk()
{
    const NamedSemaphore semaphore = openHostSemaphore(kSemaphore, 1);
    if (!semaphore || ::sem_trywait(semaphore.get()) != 0)
        return;
    const ScopeExit release{[&] { ::sem_post(semaphore.get()); }};

    clock::sleepFor(kSettlingTime);
    if (fileExists(kInstallScript))
        runProgram({kInstallScript, "--createramdisk"}, Output::Discard);
}

/// Unloading waits for these threads: one that was cut short would leave the host's semaphore taken for good.
class RebuildThreads {
public:
    RebuildThreads() = default;
    RebuildThreads(const RebuildThreads&) = delete;
    RebuildThreads& operator=(const RebuildThreads&) = delete;

    ~RebuildThreads()
    {
        for (Rebuild& rebuild : rebuilds_)
            finish(rebuild);
    }

    void start()
    {
        const std::scoped_lock lock{lock_};
        rebuilds_.remove_if([](Rebuild& rebuild) {
            if (!rebuild.done && rebuild.thread.joinable())
                return false;
            finish(rebuild);
            return true;
        });

        Rebuild& rebuild = rebuilds_.emplace_back();
        rebuild.thread = std::thread{[&rebuild] {
            guardedVoid(create_init_ram_disk);
            rebuild.done = true;
        }};
    }

private:
    struct Rebuild {
        std::thread thread;
        std::atomic<bool> done = false;
        pid_t process = ::getpid();
    };

    static void finish(Rebuild& rebuild)
    {
        if (!rebuild.thread.joinable())
            return;
        if (rebuild.process == ::getpid())
            rebuild.thread.join();
        else // the host has forked since, and the thread is its parent's
            rebuild.thread.detach();
    }

    std::mutex lock_;
    std::list<Rebuild> rebuilds_;
};

RebuildThreads gRebuildThreads;

/// Ends with _exit, so that the library's unload code does not run on the parent's connections and logs.
[[noreturn]] void rebuildAsChild()
{
    if (::setpgid(0, 0) != 0) {
        constexpr std::string_view kMessage = "\nERROR: create_ram_disk: can't change process group.";
        [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, kMessage.data(), kMessage.size());
        ::_exit(kNoProcessGroup);
    }
    std::signal(SIGHUP, SIG_IGN);
    ::close_range(STDERR_FILENO + 1, ~0U, 0); // the parent's sockets and file locks must not live on here
    guardedVoid(create_init_ram_disk);
    ::_exit(EXIT_SUCCESS);
}

/// Through a second fork, so that a daemon is not left with a child to collect.
bool startProcess()
{
    const pid_t middle = ::fork();
    if (middle == 0) {
        const pid_t child = ::fork();
        if (child == 0)
            rebuildAsChild();
        ::_exit(child < 0 ? EXIT_FAILURE : EXIT_SUCCESS);
    }
    if (middle < 0)
        return false;

    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return status == 0;
}

} // namespace

bool fork_ramdisk_task()
{
    return guardedOr(false, [] {
        if (GetAdpCliPid() == 0) {
            gRebuildThreads.start();
            return true;
        }
        const bool started = startProcess();
        if (!started)
            rm_printf("\ncreate_ram_disk: can't fork child; returning error.");
        return started;
    });
}

} // namespace rized
