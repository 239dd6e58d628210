// A process in a PID namespace of its own that still sees the outer /proc, as one that `unshare --pid --fork` starts.
#pragma once

#include <functional>

namespace rized::test {

// The exit status of `body`, run in such a process: there getpid() gives 1, and /proc/1 is the host's first process.
// 100 and above say that the process could not be made or ended by a signal.
int inPidNamespaceOfItsOwn(const std::function<int()>& body);

} // namespace rized::test
