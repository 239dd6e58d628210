// A lock file is a file under misc/ that is locked with flock(2), tried a few times a second apart.
#include "frame/lock_file.h"

#include "base/clock.h"
#include "base/descriptor.h"
#include "base/file.h"
#include "frame/guarded.h"
#include "frame/host_config.h"
#include "frame/log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rized {
namespace {

constexpr int kLockAttempts = 5;
constexpr auto kLockRetryPause = 1s;

// The regular file of that name, or a new one. The management groups may write the lock files, so a link that anyone
// but root made, a FIFO, a device or a file with a second name under the name is refused.
Descriptor openLockFile(const std::string& path)
{
    return openOrCreateFile(path, O_RDWR, kLockFileMode);
}

// Tried, never waited on: false when the lock is still held after the last attempt, or cannot be taken at all. There
// is no pause after the last.
bool lockWithinAttempts(int descriptor)
{
    for (int attempt = 1;; ++attempt) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (attempt == kLockAttempts)
            return false;
        clock::sleepFor(kLockRetryPause);
    }
}

} // namespace

LockFile::LockFile(const char* name)
{
    held_ =
        RM_createSemaphore(0, name, &descriptor_) == RM_LOCK_DONE && RM_acquireSemaphore(descriptor_) == RM_LOCK_DONE;
}

LockFile::~LockFile()
{
    if (held_)
        RM_releaseSemaphore(descriptor_);
    if (opened())
        RM_closeSemaphore(descriptor_);
}

} // namespace rized

using namespace rized;

uint32_t RM_createSemaphore(uint32_t /*unused*/, const char* name, int* descriptor)
{
    if (anyNull({name, descriptor}))
        return RM_STATUS_ERROR_ARG;
    return guardedOr(RM_LOCK_FAILED, [&] {
        const std::string directory = std::string{kInstallDir} + "misc/";
        if (::mkdir(directory.c_str(), kLockDirectoryMode) != 0 && errno != EEXIST)
            return RM_STATUS_ERROR_DUMP_CREATE;

        Descriptor file = openLockFile(directory + name + ".sem");
        if (!file) {
            traceStamped(Log::Locks, "RM_createSemaphore: ERROR creating semaphore: ");
            return RM_LOCK_FAILED;
        }
        *descriptor = file.release();
        return RM_LOCK_DONE;
    });
}

uint32_t RM_acquireSemaphore(int descriptor)
{
    if (lockWithinAttempts(descriptor))
        return RM_LOCK_DONE;
    traceStamped(Log::Error, "RM_acquireSemaphore: timeout or error acquiring semaphore %x.", descriptor);
    return RM_LOCK_FAILED;
}

uint32_t RM_releaseSemaphore(int descriptor)
{
    if (::flock(descriptor, LOCK_UN) == 0)
        return RM_LOCK_DONE;
    traceStamped(Log::Error, "releaseSem: FAILURE releasing security semaphore:");
    return RM_LOCK_FAILED;
}

uint32_t RM_closeSemaphore(int descriptor)
{
    ::close(descriptor);
    return RM_LOCK_DONE;
}
