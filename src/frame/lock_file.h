// Lock files under the install directory, which serialise the processes that update one host file.
#pragma once

#include <rized/lock_files.h>

#include <sys/types.h>

namespace rized {

// misc/ and its lock files are made for root alone: the management groups get in only through the access entries that
// AddGroupPrivileges gives them, and no one else at all. The files keep the mode that other releases give them.
inline constexpr mode_t kLockDirectoryMode = 0;
inline constexpr mode_t kLockFileMode = 0700;

/// Creates the lock file and takes its exclusive lock as RM_acquireSemaphore does, tried a few times a second apart and
/// never waited on: the groups share some of the lock files, so a member can hold one for as long as they like. False
/// when either failed.
class [[nodiscard]] LockFile {
public:
    explicit LockFile(const char* name);
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile();

    explicit operator bool() const { return held_; }

    /// Whether the file itself could be opened.
    bool opened() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
    bool held_ = false;
};

} // namespace rized
