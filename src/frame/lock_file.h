// Lock files under the install directory, which serialise the processes that update one host file.
#pragma once

#include <rized/lock_files.h>

#include <sys/types.h>

namespace rized {

// misc/ and its lock files are made for root alone: the management groups get in only through the access entries that
// AddGroupPrivileges gives them, and no one else at all. The files keep the mode that other releases give them.
inline constexpr mode_t kLockDirectoryMode = 0;
inline constexpr mode_t kLockFileMode = 0700;

/// Who may hold a lock file besides root's processes.
enum class Holders {
    Groups, ///< the management groups, through the entries that AddGroupPrivileges gives them
    None,   ///< no one: only root's own file, which no other account may open, is locked
};

/// Creates the lock file and takes its exclusive lock as RM_acquireSemaphore does, tried a few times a second apart and
/// never waited on: the groups share some of the lock files, so a member can hold one for as long as they like. False
/// when either failed.
///
/// A lock of root's alone is taken only on root's own file that no other account may open, and that still stands at
/// the name once it is locked, in a misc/ that root closes to its group and to every other account, whom only the
/// groups' entries let in: an older install may have left it open. Anything else found at the name was put there by
/// someone else, while misc/ was open, and is removed, or moved aside where it is a directory, and a new file is made
/// in its place.
class [[nodiscard]] LockFile {
public:
    explicit LockFile(const char* name, Holders holders = Holders::Groups);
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
