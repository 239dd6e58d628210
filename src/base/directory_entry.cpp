// An entry of an open directory, reached without a link and without entering a mount.
#include "base/directory_entry.h"

#include "base/file.h"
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

// The calling thread's own view of the mounts, which a mount namespace of its own may change.
constexpr const char* kMountTable = "/proc/thread-self/mountinfo";
// Each FUSE file system keeps the account that mounted it among its options.
constexpr std::string_view kMountedFor = "user_id=";

struct Device {
    unsigned major = 0;
    unsigned minor = 0;
    bool operator==(const Device&) const = default;
};

// What the kernel keeps of the file, without asking its file system: nothing, with errno, where it cannot be looked at.
std::optional<Device> deviceOf(int file)
{
    struct statx facts {};
    if (::statx(file, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, 0, &facts) != 0)
        return std::nullopt;
    return Device{facts.stx_dev_major, facts.stx_dev_minor};
}

// Whether a line of the mount table, "id parent major:minor root point options [tags] - type source options", is one
// of the device's, mounted by FUSE for an account other than root.
bool isAccountsMount(std::string_view line, const Device& device)
{
    const std::vector<std::string_view> fields = splitWords(line);
    if (fields.size() < 3 || fields[2] != formatText("%u:%u", device.major, device.minor))
        return false;
    const auto separator = std::ranges::find(fields, std::string_view{"-"});
    if (separator == fields.end() || fields.end() - separator < 4 || !separator[1].starts_with("fuse"))
        return false;
    for (const std::string_view option : splitWords(separator[3], ",")) {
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

} // namespace rized

namespace rized {

bool isAccountsFileSystem(int directory, int found)
{
    const std::optional<Device> own = deviceOf(found);
    const std::optional<Device> parent = deviceOf(directory);
    if (own && parent && *own == *parent)
        return false;
    const std::optional<std::string> table = readTextFile(kMountTable);
    if (!own || !table)
        return true;
    return std::ranges::any_of(splitLines(*table), [&](std::string_view line) { return isAccountsMount(line, *own); });
}

} // namespace rized
