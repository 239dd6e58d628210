// A local account in none of the management groups, as it would try the host's shared places.
#pragma once

#include <string>
#include <sys/types.h>

namespace rized::test {

inline constexpr uid_t kOutsiderId = 4002;

// The exit status of the shell command in a process of that account, with no group, no privilege and /dev/null as its
// standard input; a command that could not be started gives -1.
int asOutsider(const std::string& command);

// Leaves a semaphore of that account's under `name` ("/name"), with this value and these permission bits, as sem_open
// lays one out in its file.
void plantSemaphore(const std::string& name, unsigned value, mode_t mode);

} // namespace rized::test
