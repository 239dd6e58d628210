// Lock files under the install directory, which serialise the processes that update one host file.
#pragma once

#include <rized/lock_files.h>

namespace rized {

/// Creates the lock file and waits for its exclusive lock; false when either failed.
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
