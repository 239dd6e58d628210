// simhost HOST COMMAND...: installs a simulated host in the sandbox, then becomes the command.
#include "core/host.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int count, char** arguments)
{
    constexpr int kUsageError = 2;
    constexpr int kCommandNotFound = 127;

    if (count < 3) {
        std::fputs("usage: simhost HOST COMMAND...\n", stderr);
        return kUsageError;
    }
    try {
        sim::installHost(arguments[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cannot set up the host '%s': %s\n", arguments[1], error.what());
        return kUsageError;
    }
    ::execvp(arguments[2], &arguments[2]);
    std::fprintf(stderr, "cannot run %s: %s\n", arguments[2], std::strerror(errno));
    return kCommandNotFound;
}
