// File systems that an account mounts over names in /dev/shm, as fusermount3 lets any account do where it is installed.
#pragma once

#include "base/descriptor.h"

#include <string>

namespace rized::test {

// Moves this process into a mount namespace of its own, with private mounts, so that what the test mounts goes with
// it. The process must not have started a thread yet.
void ownMountNamespace();

// A mount over `path`, a directory or a file, made as the account kOutsiderId would make it, until it goes. Call
// ownMountNamespace() first.
class AccountsMount {
public:
    enum class Kind {
        // Another directory or file of the account's: a stand-in for a file system of its own that answers.
        Bind,
        // A FUSE file system of the account's, open to every account, whose daemon never answers anything: whatever
        // asks it waits until the mount goes.
        Silent,
    };

    AccountsMount(Kind kind, const std::string& path);
    AccountsMount(const AccountsMount&) = delete;
    AccountsMount& operator=(const AccountsMount&) = delete;
    // Closing the device ends the silent file system's connection, and with it every wait on it.
    ~AccountsMount();

private:
    void mount(Kind kind);

    std::string path_;
    Descriptor device_;
};

} // namespace rized::test
