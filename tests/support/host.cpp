// The simulated host as a test sees it.
#include "support/host.h"

#include "base/text.h"
#include "core/encoding.h"
#include "model/hba_listing.h"
#include "support/files.h"

#include <rized/rized.h>
#include <rized/status.h>

#include <filesystem>
#include <semaphore.h>
#include <sys/stat.h>

// Puts a test onto a simulated host and reads back what the library left there. startOn installs
// the description before it starts the library, and a failed start throws, which ends the test
// before its own calls run. The remaining functions look at the results: the log, port names and
// named semaphores.
extern "C" RM_STATUS LRM_InitLib(void);

void PrintTo(const HBA_NAME& name, std::ostream* stream)
{
    *stream << sim::toHex(name.bytes);
}

namespace rized::test {

void startLibrary()
{
    if (const RM_STATUS status = LRM_InitLib(); status != RM_STATUS_OK)
        throw std::runtime_error{formatText("LRM_InitLib answered %u", status)};
}

void startOn(const Json& host)
{
    sim::installHost(host);
    startLibrary();
    // Cleared last, so that the journal a test reads does not begin with what start-up recorded.
    sim::clearJournal();
}

void setLogMode(uint32_t bits)
{
    putFile("/usr/sbin/qvmanager/rm.conf", formatText("LOG_MODE=0x%08X\n", bits));
}

std::string logText()
{
    // Flushes this process's stdio output streams first, as lines still in a buffer would be
    // missing from the file.
    std::fflush(nullptr);
    return fileText("/usr/sbin/qvmanager/rm.log");
}

HBA_NAME nameFrom(std::string_view digits)
{
    return toName(hex(digits));
}

HBA_NAME portName(uint32_t board)
{
    return nameFrom(sim::get(sim::boardDocument(board), "/wwpn").get<std::string>());
}

std::optional<int> semaphoreValue(const std::string& name)
{
    // sem_open maps whatever file stands at the name, and one shorter than a semaphore would end the test with SIGBUS.
    struct stat status {};
    // "/name" is looked up as /dev/shm/sem.name. lstat does not follow a symbolic link, so a link
    // is turned away here as not regular.
    if (::lstat(("/dev/shm/sem." + name.substr(1)).c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size < static_cast<off_t>(sizeof(sem_t)))
        return std::nullopt;
    // Without O_CREAT this opens an existing semaphore only, so that asking for a value never
    // makes one.
    sem_t* const semaphore = ::sem_open(name.c_str(), 0);
    if (semaphore == SEM_FAILED)
        return std::nullopt;
    int value = 0;
    ::sem_getvalue(semaphore, &value);
    ::sem_close(semaphore);
    return value;
}

testing::AssertionResult nothingIsHeld()
{
    if (const int handles = sim::openHbaHandles(); handles != 0)
        return testing::AssertionFailure() << handles << " HBA API handles are open";

    constexpr std::string_view kPrefix = "sem.";
    for (const auto& entry : std::filesystem::directory_iterator{"/dev/shm"}) {
        const std::string file = entry.path().filename();
        const auto value = file.starts_with(kPrefix) ? semaphoreValue("/" + file.substr(kPrefix.size())) : std::nullopt;
        // A free semaphore counts 1 here, so 0 means taken, and 2 is reported too, as one release
        // too many.
        if (value && *value != 1)
            return testing::AssertionFailure() << file << " has the value " << *value;
    }
    return testing::AssertionSuccess();
}

} // namespace rized::test
