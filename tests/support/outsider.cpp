// What an account outside the management groups does on the host.
#include "support/outsider.h"

#include "base/process.h"
#include "base/text.h"
#include "support/files.h"

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rized::test {
namespace {

void end(pid_t process)
{
    if (process > 0) {
        ::kill(process, SIGKILL);
        ::waitpid(process, nullptr, 0);
    }
}

} // namespace

int asOutsider(const std::string& command)
{
    const std::string id = std::to_string(kOutsiderId);
    const auto result =
        runProgram({"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--", "/bin/sh", "-c", command},
                   Output::Discard, Output::Discard);
    return result ? result->exitStatus : -1;
}

LeasedFile::LeasedFile(const std::string& path)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        throw std::runtime_error{"no pipe for the lease"};
    holder_ = ::fork();
    if (holder_ == 0) {
        // Only what may follow the fork of a process with threads. A break of the lease is ignored, so that it lasts
        // for the whole lease-break time.
        ::signal(SIGIO, SIG_IGN);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOutsiderId) != 0 || ::setuid(kOutsiderId) != 0 ||
            ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
            ::_exit(1);
        const int file = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL, 0644);
        if (file < 0 || ::fcntl(file, F_SETLEASE, F_RDLCK) != 0 || ::write(ready[1], "", 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    const bool held = holder_ > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!held) {
        end(holder_);
        throw std::runtime_error{"the account took no lease on " + path};
    }
}

LeasedFile::~LeasedFile()
{
    end(holder_);
}

void plantSemaphore(const std::string& name, unsigned value, mode_t mode)
{
    sem_t semaphore{};
    ASSERT_EQ(::sem_init(&semaphore, 1, value), 0);
    const std::string pattern = "/tmp/planted-semaphore";
    putFile(pattern, bytesOf(semaphore));
    shell("chmod 644 " + pattern);

    const std::string file = "/dev/shm/sem." + name.substr(1);
    ASSERT_EQ(asOutsider(formatText("cp %s %s && chmod %o %s", pattern.c_str(), file.c_str(), mode, file.c_str())), 0)
        << file;
}

} // namespace rized::test
