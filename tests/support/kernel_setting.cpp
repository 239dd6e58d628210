// A kernel setting as this process alone sees it.
#include "support/kernel_setting.h"

#include "support/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace rized::test {

// Binds a temporary file over the setting's name and changes what the setting reads by rewriting
// that file. The work is in standOver because ASSERT macros return from their function, which a
// constructor does not allow.
KernelSetting::KernelSetting(std::string setting, std::string_view value) : setting_{std::move(setting)}
{
    standOver(value);
}

void KernelSetting::standOver(std::string_view value)
{
    std::string file = "/tmp/setting.XXXXXX";
    const int descriptor = ::mkstemp(file.data());
    ASSERT_GE(descriptor, 0) << std::strerror(errno);
    ::close(descriptor);
    // Stays empty if mkstemp failed, and the destructor then has nothing to unlink.
    file_ = file;
    set(value);

    ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << std::strerror(errno);
    // Must come before the bind: under a shared root, the bind would spread to the namespace this
    // process left.
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
    ASSERT_EQ(::mount(file_.c_str(), setting_.c_str(), nullptr, MS_BIND, nullptr), 0)
        << setting_ << ": " << std::strerror(errno);
}

KernelSetting::~KernelSetting()
{
    ::umount2(setting_.c_str(), MNT_DETACH);
    if (!file_.empty())
        ::unlink(file_.c_str());
}

void KernelSetting::set(std::string_view value) const
{
    putFile(file_, std::string{value} + "\n");
}

} // namespace rized::test
