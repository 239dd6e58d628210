// Whole files and directories.
#include "base/file.h"

#include "base/descriptor.h"
#include "base/scope_exit.h"
#include "base/text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rized {
namespace {

std::atomic<unsigned> gTemporaryFiles{0};

std::string followLinks(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

// Creation is exclusive, so a link that someone has put under the name is never followed.
Descriptor createBeside(const std::string& path, mode_t mode, std::string& name)
{
    for (;;) {
        name = formatText("%s.%d.%u.tmp", path.c_str(), ::getpid(), gTemporaryFiles++);
        Descriptor file = createNewFile(name, mode);
        if (file || errno != EEXIST)
            return file;
    }
}

bool copyAccessRights(const std::string& from, const struct stat& rights, const Descriptor& to)
{
    if (::fchown(to.get(), rights.st_uid, rights.st_gid) != 0 || ::fchmod(to.get(), rights.st_mode & ALLPERMS) != 0)
        return false;

    constexpr const char* kAccessList = "system.posix_acl_access";
    Bytes list(XATTR_SIZE_MAX);
    const ssize_t size = ::lgetxattr(from.c_str(), kAccessList, list.data(), list.size());
    return size <= 0 || ::fsetxattr(to.get(), kAccessList, list.data(), static_cast<size_t>(size), 0) == 0;
}

// Writes `content` beside `target` and renames it over the name. `rights` are those of the regular file that stands
// there, if one does.
bool replaceWith(const std::string& target, const struct stat* rights, ByteView content, mode_t mode)
{
    std::string temporary;
    Descriptor file = createBeside(target, rights != nullptr ? S_IRUSR | S_IWUSR : mode, temporary);
    if (!file)
        return false;
    ScopeExit discard{[&] {
        const int reason = errno;
        ::unlink(temporary.c_str());
        errno = reason;
    }};

    if (rights != nullptr && !copyAccessRights(target, *rights, file))
        return false;
    if (!file.writeAll(content) || ::fsync(file.get()) != 0 || !file.close())
        return false;
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return false;

    discard.dismiss();
    return true;
}

Descriptor fail(int reason)
{
    errno = reason;
    return {};
}

// The open itself settles what the name is now, whatever a look before it saw.
Descriptor checkedRegular(Descriptor file)
{
    struct stat status {};
    if (!file || ::fstat(file.get(), &status) != 0)
        return {};
    if (!S_ISREG(status.st_mode))
        return fail(EINVAL);
    // The flag only kept the open from waiting on a FIFO; reads and writes of the file itself may wait.
    if (::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return {};
    return file;
}

} // namespace

bool fileExists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

std::optional<std::string> readTextFile(const std::string& path)
{
    const Descriptor file = Descriptor::open(path, O_RDONLY);
    return file ? file.readToEnd() : std::nullopt;
}

bool writeFile(const std::string& path, ByteView content, mode_t mode)
{
    Descriptor file = Descriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
    return file && file.writeAll(content) && file.close();
}

bool replaceFile(const std::string& path, ByteView content, mode_t mode)
{
    const std::string target = followLinks(path);
    struct stat rights {};
    return replaceWith(target, ::stat(target.c_str(), &rights) == 0 ? &rights : nullptr, content, mode);
}

Descriptor openRegularFile(const std::string& path, int flags)
{
    // Opening a device can act on it, so a name that is no regular file is refused before the open.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return {};
    if (S_ISLNK(status.st_mode))
        return fail(ELOOP);
    if (!S_ISREG(status.st_mode))
        return fail(EINVAL);

    // O_TRUNC waits until the descriptor is known to be a regular file.
    Descriptor file = checkedRegular(Descriptor::open(path, (flags & ~(O_TRUNC | O_CREAT)) | O_NOFOLLOW | O_NONBLOCK));
    if (file && (flags & O_TRUNC) != 0 && ::ftruncate(file.get(), 0) != 0)
        return {};
    return file;
}

Descriptor createNewFile(const std::string& path, mode_t mode, int flags)
{
    return Descriptor::open(path, flags | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
}

Descriptor openForAppend(const std::string& path, mode_t mode)
{
    // Another process may create the file between the two opens, or remove it; a few turns settle that.
    for (int turn = 0; turn < 3; ++turn) {
        if (Descriptor file = openRegularFile(path, O_WRONLY | O_APPEND); file || errno != ENOENT)
            return file;
        if (Descriptor file = createNewFile(path, mode, O_WRONLY | O_APPEND); file || errno != EEXIST)
            return file;
    }
    return {};
}

std::optional<std::string> readRegularFile(const std::string& path)
{
    const Descriptor file = openRegularFile(path, O_RDONLY);
    return file ? file.readToEnd() : std::nullopt;
}

bool replaceFileAtName(const std::string& path, ByteView content, mode_t mode)
{
    struct stat rights {};
    const bool regular = ::lstat(path.c_str(), &rights) == 0 && S_ISREG(rights.st_mode);
    return replaceWith(path, regular ? &rights : nullptr, content, mode);
}

std::optional<std::vector<std::string>> listDirectory(const std::string& path)
{
    DIR* const directory = ::opendir(path.c_str());
    if (directory == nullptr)
        return std::nullopt;
    const ScopeExit close{[directory] { ::closedir(directory); }};

    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    std::ranges::sort(names);
    return names;
}

Stream streamOver(Descriptor file, std::string_view mode)
{
    if (!file)
        return nullptr;
    Stream stream{::fdopen(file.get(), std::string{mode}.c_str())};
    if (stream)
        file.release();
    return stream;
}

} // namespace rized
