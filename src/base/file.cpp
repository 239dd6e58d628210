// Whole files and directories.
#include "base/file.h"

#include "base/descriptor.h"
#include "base/path_walk.h"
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

Descriptor fail(int reason)
{
    errno = reason;
    return {};
}

std::string followLinks(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

// The directory that `path` names as the kernel finds it, every link followed.
PlaceInDirectory placeOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {Descriptor::open(".", O_PATH | O_DIRECTORY), path};
    return {Descriptor::open(slash == 0 ? "/" : path.substr(0, slash), O_PATH | O_DIRECTORY), path.substr(slash + 1)};
}

// Creation is exclusive, so a link that someone has put under the name is never followed.
Descriptor createIn(const PlaceInDirectory& place, const std::string& name, mode_t mode, int flags)
{
    return Descriptor{
        ::openat(place.directory.get(), name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode)};
}

Descriptor createBeside(const PlaceInDirectory& place, mode_t mode, std::string& name)
{
    for (;;) {
        name = formatText("%s.%d.%u.tmp", place.name.c_str(), ::getpid(), gTemporaryFiles++);
        Descriptor file = createIn(place, name, mode, O_WRONLY);
        if (file || errno != EEXIST)
            return file;
    }
}

bool copyAccessRights(const PlaceInDirectory& from, const struct stat& rights, const Descriptor& to)
{
    if (::fchown(to.get(), rights.st_uid, rights.st_gid) != 0 || ::fchmod(to.get(), rights.st_mode & ALLPERMS) != 0)
        return false;

    constexpr const char* kAccessList = "system.posix_acl_access";
    Bytes list(XATTR_SIZE_MAX);
    const ssize_t size = ::lgetxattr(nameThroughDescriptor(from.directory.get(), from.name).c_str(), kAccessList,
                                     list.data(), list.size());
    return size <= 0 || ::fsetxattr(to.get(), kAccessList, list.data(), static_cast<size_t>(size), 0) == 0;
}

// Writes `content` beside the name and renames it over the name. The rights are those of the regular file that
// stands there, if one does.
bool replaceWith(const PlaceInDirectory& target, ByteView content, mode_t mode)
{
    if (!target.directory)
        return false;
    struct stat rights {};
    const bool regular = ::fstatat(target.directory.get(), target.name.c_str(), &rights, AT_SYMLINK_NOFOLLOW) == 0 &&
                         S_ISREG(rights.st_mode);

    std::string temporary;
    Descriptor file = createBeside(target, regular ? S_IRUSR | S_IWUSR : mode, temporary);
    if (!file)
        return false;
    ScopeExit discard{[&] {
        const int reason = errno;
        ::unlinkat(target.directory.get(), temporary.c_str(), 0);
        errno = reason;
    }};

    if (regular && !copyAccessRights(target, rights, file))
        return false;
    if (!file.writeAll(content) || ::fsync(file.get()) != 0 || !file.close())
        return false;
    if (::renameat(target.directory.get(), temporary.c_str(), target.directory.get(), target.name.c_str()) != 0)
        return false;

    discard.dismiss();
    return true;
}

// Opens the regular file that `found`, a descriptor of the walk's, stands for. That very file is opened again
// through its descriptor, so no name can be swapped in between, and anything but a regular file, a device above all,
// is refused before any open of it.
Descriptor openFound(const Descriptor& found, int flags)
{
    struct stat facts {};
    if (!found || ::fstat(found.get(), &facts) != 0)
        return {};
    if (S_ISLNK(facts.st_mode))
        return fail(ELOOP);
    if (!S_ISREG(facts.st_mode))
        return fail(EINVAL);

    // O_TRUNC waits until the descriptor is known to be the regular file.
    Descriptor file =
        Descriptor::open(nameThroughDescriptor(found.get()), flags & ~(O_TRUNC | O_CREAT | O_EXCL | O_NOFOLLOW));
    struct stat opened {};
    if (!file || ::fstat(file.get(), &opened) != 0)
        return {};
    if (opened.st_dev != facts.st_dev || opened.st_ino != facts.st_ino)
        return fail(EINVAL);
    if ((flags & O_TRUNC) != 0 && ::ftruncate(file.get(), 0) != 0)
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
    return replaceWith(placeOf(followLinks(path)), content, mode);
}

Descriptor openRegularFile(const std::string& path, int flags)
{
    return openFound(walkPath(path, LastName::Followed), flags);
}

Descriptor openRegularFileAtName(const std::string& path, int flags)
{
    return openFound(walkPath(path, LastName::AsItStands), flags);
}

Descriptor createNewFile(const std::string& path, mode_t mode, int flags)
{
    const PlaceInDirectory place = walkToDirectory(path);
    return place.directory ? createIn(place, place.name, mode, flags) : Descriptor{};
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
    return replaceWith(walkToDirectory(path), content, mode);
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
