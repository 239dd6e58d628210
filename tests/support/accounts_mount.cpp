// File systems that an account mounts over names in /dev/shm.
#include "support/accounts_mount.h"

#include "base/text.h"
#include "support/outsider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace rized::test {

void ownMountNamespace()
{
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << std::strerror(errno);
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
}

AccountsMount::AccountsMount(Kind kind, const std::string& path) : path_{path}
{
    mount(kind);
}

void AccountsMount::mount(Kind kind)
{
    const std::string& path = path_;
    // What the kernel keeps of it: a silent file system mounted there already must not be asked.
    struct statx facts {};
    ASSERT_EQ(::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_TYPE, &facts), 0)
        << path << ": " << std::strerror(errno);
    if (kind == Kind::Bind) {
        static std::atomic<int> made{0};
        const std::string source = formatText("/tmp/accounts-mount.%d", made++);
        ASSERT_EQ(asOutsider((S_ISDIR(facts.stx_mode) ? "mkdir " : ": > ") + source), 0) << source;
        ASSERT_EQ(::mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr), 0)
            << path << ": " << std::strerror(errno);
        return;
    }

    // Nothing ever reads the device, so even the kernel's first request to the daemon stays unanswered.
    device_ = Descriptor::open("/dev/fuse", O_RDWR);
    ASSERT_TRUE(device_) << std::strerror(errno);
    const std::string options = formatText("fd=%d,rootmode=%o,user_id=%u,group_id=%u,allow_other", device_.get(),
                                           facts.stx_mode & S_IFMT, kOutsiderId, kOutsiderId);
    ASSERT_EQ(::mount("silent", path.c_str(), "fuse.silent", MS_NOSUID | MS_NODEV, options.c_str()), 0)
        << path << ": " << std::strerror(errno);
}

AccountsMount::~AccountsMount()
{
    ::umount2(path_.c_str(), MNT_DETACH | UMOUNT_NOFOLLOW);
}

} // namespace rized::test
