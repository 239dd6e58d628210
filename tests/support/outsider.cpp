// What an account outside the management groups does on the host.
#include "support/outsider.h"

#include "base/process.h"
#include "base/text.h"
#include "support/files.h"
#include "support/local_accounts.h"

#include <gtest/gtest.h>
#include <semaphore.h>

namespace rized::test {
// Runs shell commands under the outsider's id through setpriv, and uses this to plant a semaphore
// file. The semaphore is laid out in this process, saved as a pattern and copied by the outsider,
// who thereby owns the copy.
int asOutsider(const std::string& command)
{
    const std::string id = std::to_string(kOutsiderId);
    const auto result = runProgram(
        {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--", "/bin/sh", "-c", withoutInput(command)},
        Output::Discard, Output::Discard);
    return result ? result->exitStatus : -1;
}

void plantSemaphore(const std::string& name, unsigned value, mode_t mode)
{
    sem_t semaphore{};
    ASSERT_EQ(::sem_init(&semaphore, 1, value), 0);
    const std::string pattern = "/tmp/planted-semaphore";
    putFile(pattern, bytesOf(semaphore));
    // The outsider must be able to read the pattern, which belongs to the test's account.
    shell("chmod 644 " + pattern);

    const std::string file = "/dev/shm/sem." + name.substr(1);
    // chmod follows cp because the umask affects the copy's mode.
    ASSERT_EQ(asOutsider(formatText("cp %s %s && chmod %o %s", pattern.c_str(), file.c_str(), mode, file.c_str())), 0)
        << file;
}

} // namespace rized::test
