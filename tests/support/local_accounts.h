// Local accounts of a test's own, inside the management groups and outside them, and the file locks that they hold.
#pragma once

#include <string>
#include <sys/types.h>

namespace rized::test {

// An account in none of the four groups, and one in qvmuser. Both have the primary group users.
inline constexpr const char* kOutsider = "otto";
inline constexpr const char* kMember = "mira";

// The four management groups and the two accounts.
void addLocalAccounts();

// The shell command with /dev/null as its standard input. Whatever a test runs as another account goes through it, so
// that nothing waits for an answer on the terminal that the tests were started from.
std::string withoutInput(const std::string& command);

// Whether the shell command succeeds in a process of the user, which has the user's groups and no privilege. Its
// standard input is /dev/null.
bool userCan(const std::string& user, const std::string& command);

// A process of the user's, with the user's groups, no privilege and /dev/null as its standard input, that holds the
// lock of flock(1) on the path, a file or a directory, until it goes out of scope. Whether it got the lock is known
// when the constructor returns: one that cannot open the path holds nothing.
class HeldLock {
public:
    enum class Kind { Shared, Exclusive };

    HeldLock(const std::string& user, const std::string& path, Kind kind);
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock();

    bool held() const { return held_; }

private:
    pid_t holder_ = 0;
    bool held_ = false;
};

} // namespace rized::test
