// File systems that an account mounts over names in /dev/shm, as fusermount3 lets any account do where it is installed.
#pragma once

#include "base/descriptor.h"

#include <string>
#include <thread>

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
    // A FUSE file system of the account's that answers, open to every account, over the directory `path`. It shows a
    // directory that it says is root's, which only root may write, holding a symbolic link `link` to `target` that it
    // says is root's too: the kernel takes the word of such a file system for its files' owners.
    AccountsMount(const std::string& path, const std::string& link, const std::string& target);
    AccountsMount(const AccountsMount&) = delete;
    AccountsMount& operator=(const AccountsMount&) = delete;
    // Closing the device ends the silent file system's connection, and with it every wait on it.
    ~AccountsMount();

    // Whether the answering file system answers here: an emulator of a processor of the other byte order hands the
    // kernel's requests on unturned, and then nothing may ask it.
    bool answers() const { return answers_; }

private:
    void mount(Kind kind);
    void mountFuse(const char* type, mode_t rootMode);
    bool startServing();
    void serve(const std::string& link, const std::string& target) const;

    std::string path_;
    Descriptor device_;
    Descriptor stop_; // of the answering file system's thread
    bool answers_ = false;
    std::thread server_;
};

} // namespace rized::test
