// A lease that another account holds on a file of theirs.
#include "support/lease.h"

#include "base/text.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rized::test {
namespace {

// Only what may be called between fork and exec.
[[noreturn]] void holdLease(const char* path, uid_t account, int ready, int release)
{
    // The kernel asks for the lease back with a signal whose default ends the process.
    ::signal(SIGIO, SIG_IGN);
    int reason = 0;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(account, account, account) != 0 ||
        ::setresuid(account, account, account) != 0)
        reason = errno;
    const int file = reason == 0 ? ::open(path, O_RDWR | O_CLOEXEC) : -1;
    if (reason == 0 && (file < 0 || ::fcntl(file, F_SETLEASE, F_WRLCK) != 0))
        reason = errno;
    (void)!::write(ready, &reason, sizeof reason);
    char byte = 0;
    while (::read(release, &byte, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);
}

} // namespace

HeldLease::HeldLease(const std::string& path, uid_t account)
{
    start(path, account);
}

void HeldLease::start(const std::string& path, uid_t account)
{
    std::array<int, 2> ready{};
    std::array<int, 2> release{};
    ASSERT_EQ(::pipe2(ready.data(), O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(release.data(), O_CLOEXEC), 0);
    holder_ = ::fork();
    ASSERT_GE(holder_, 0) << std::strerror(errno);
    if (holder_ == 0) {
        ::close(release[1]);
        holdLease(path.c_str(), account, ready[1], release[0]);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];

    int reason = -1;
    const ssize_t count = ::read(ready[0], &reason, sizeof reason);
    ::close(ready[0]);
    ASSERT_EQ(count, static_cast<ssize_t>(sizeof reason));
    ASSERT_EQ(reason, 0) << "the lease on " << path << ": " << std::strerror(reason);
}

HeldLease::~HeldLease()
{
    if (release_ >= 0)
        ::close(release_);
    if (holder_ > 0)
        ::waitpid(holder_, nullptr, 0);
}

bool HeldLease::held() const
{
    // One line per lock: "1: LEASE  ACTIVE    WRITE 4711 00:2e:15 0 EOF", or BREAKING once someone asked for it back.
    const std::string locks = fileText("/proc/locks");
    for (const std::string_view line : splitLines(locks)) {
        std::vector<std::string_view> words = splitWords(line);
        std::erase(words, std::string_view{});
        if (words.size() > 4 && words[1] == "LEASE" && words[4] == std::to_string(holder_))
            return true;
    }
    return false;
}

} // namespace rized::test
