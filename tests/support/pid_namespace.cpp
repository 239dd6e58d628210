// A process in a PID namespace of its own that still sees the outer /proc.
#include "support/pid_namespace.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rized::test {

int inPidNamespaceOfItsOwn(const std::function<int()>& body)
{
    const pid_t outer = ::fork();
    if (outer == 0) {
        if (::unshare(CLONE_NEWPID) != 0)
            ::_exit(100);
        const pid_t inner = ::fork();
        if (inner == 0)
            ::_exit(body());
        int status = 0;
        ::waitpid(inner, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 101);
    }
    int status = 0;
    ::waitpid(outer, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

} // namespace rized::test
