// An entry of an open directory, reached without a link and without entering a mount.
#include "base/directory_entry.h"

#include "base/mount_table.h"
#include "base/text.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace rized {
namespace {

// Each FUSE file system keeps the account that mounted it among its options.
constexpr std::string_view kMountedFor = "user_id=";

// The device of the file, as "major:minor", from what the kernel keeps of it without asking its file system: nothing,
// with errno, where it cannot be looked at.
std::optional<std::string> deviceOf(int file)
{
    struct statx facts {};
    if (::statx(file, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, 0, &facts) != 0)
        return std::nullopt;
    return formatText("%u:%u", facts.stx_dev_major, facts.stx_dev_minor);
}

// Whether the mount is one of FUSE's for an account other than root.
bool isAccountsMount(const Mount& mount)
{
    if (!mount.type.starts_with("fuse"))
        return false;
    for (const std::string_view option : splitWords(mount.options, ",")) {
        if (option.starts_with(kMountedFor))
            return option.substr(kMountedFor.size()) != "0";
    }
    return true;
}

} // namespace

std::optional<bool> isMountPoint(int directory, const char* name)
{
    struct statx entry {};
    if (::statx(directory, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, 0, &entry) != 0)
        return std::nullopt;
    if ((entry.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return (entry.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    struct statx parent {};
    if (::statx(directory, "", AT_EMPTY_PATH, 0, &parent) != 0)
        return std::nullopt;
    return entry.stx_dev_major != parent.stx_dev_major || entry.stx_dev_minor != parent.stx_dev_minor;
}

Descriptor openEntry(int directory, const char* name, int flags)
{
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_NOFOLLOW | O_CLOEXEC);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long opened = ::syscall(SYS_openat2, directory, name, &how, sizeof how);
    if (opened >= 0 || errno != ENOSYS)
        return Descriptor{static_cast<int>(opened)};

    // A kernel, or an emulator, without openat2: the entry is looked at first.
    const std::optional<bool> mounted = isMountPoint(directory, name);
    if (!mounted)
        return Descriptor{};
    if (*mounted) {
        errno = EXDEV;
        return Descriptor{};
    }
    return Descriptor{::openat(directory, name, flags | O_NOFOLLOW | O_CLOEXEC)};
}

std::optional<struct stat> factsOfEntry(int directory, const char* name)
{
    const Descriptor entry = openEntry(directory, name, O_PATH);
    struct stat facts {};
    if (!entry || ::fstat(entry.get(), &facts) != 0)
        return std::nullopt;
    return facts;
}

bool isAccountsFileSystem(int directory, int found)
{
    const std::optional<std::string> own = deviceOf(found);
    const std::optional<std::string> parent = deviceOf(directory);
    if (own && parent && *own == *parent)
        return false;
    const std::optional<std::vector<Mount>> mounts = readMountTable();
    if (!own || !mounts)
        return true;
    return std::ranges::any_of(*mounts,
                               [&](const Mount& mount) { return mount.device == *own && isAccountsMount(mount); });
}

} // namespace rized
