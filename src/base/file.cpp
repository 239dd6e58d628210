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
#include <optional>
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

constexpr uid_t kRoot = 0;
constexpr gid_t kRootGroup = 0;
constexpr const char* kAccessList = "system.posix_acl_access";

// What the file at a name lends the copy that replaces it.
struct LentRights {
    gid_t group;
    mode_t mode;
    Bytes accessList; // empty where it has none
};

// Only root's own regular file with one name lends its rights. A member could have put any other file there with any
// mode and entries, or given a set-user-ID program of root's a second name there. The rights are read from the one
// file that was looked up, through its descriptor, so that no swap of names can mix two files' rights.
std::optional<LentRights> rightsAt(const PlaceInDirectory& place)
{
    const Descriptor standing{::openat(place.directory.get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)};
    struct stat facts {};
    if (!standing || ::fstat(standing.get(), &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_uid != kRoot ||
        facts.st_nlink != 1)
        return std::nullopt;

    // An access list that cannot be read is not half lent: the copy then gets the road's own rights.
    Bytes list(XATTR_SIZE_MAX);
    const ssize_t size =
        ::getxattr(nameThroughDescriptor(standing.get()).c_str(), kAccessList, list.data(), list.size());
    if (size < 0 && errno != ENODATA && errno != EOPNOTSUPP)
        return std::nullopt;
    list.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return LentRights{facts.st_gid, facts.st_mode & ACCESSPERMS, std::move(list)};
}

// The copy is root's, in root's group unless it is lent another. Whoever made the directory chose its default access
// list, which may have put entries on the copy as it was made: they go, and only lent entries stand.
bool takeRights(const Descriptor& file, const std::optional<LentRights>& lent)
{
    if (::fchown(file.get(), kRoot, lent ? lent->group : kRootGroup) != 0)
        return false;
    if (::fremovexattr(file.get(), kAccessList) != 0 && errno != ENODATA && errno != EOPNOTSUPP)
        return false;
    if (!lent)
        return true;
    return ::fchmod(file.get(), lent->mode) == 0 &&
           (lent->accessList.empty() ||
            ::fsetxattr(file.get(), kAccessList, lent->accessList.data(), lent->accessList.size(), 0) == 0);
}

// Writes `content` beside the name and renames it over the name.
bool replaceWith(const PlaceInDirectory& target, ByteView content, mode_t mode)
{
    if (!target.directory)
        return false;
    const std::optional<LentRights> lent = rightsAt(target);

    // Until a copy has the rights that it is lent, only root may read it.
    std::string temporary;
    Descriptor file = createBeside(target, lent ? S_IRUSR | S_IWUSR : mode, temporary);
    if (!file)
        return false;
    ScopeExit discard{[&] {
        const int reason = errno;
        ::unlinkat(target.directory.get(), temporary.c_str(), 0);
        errno = reason;
    }};

    if (!takeRights(file, lent))
        return false;
    if (!file.writeAll(content) || ::fsync(file.get()) != 0 || !file.close())
        return false;
    if (::renameat(target.directory.get(), temporary.c_str(), target.directory.get(), target.name.c_str()) != 0)
        return false;

    discard.dismiss();
    return true;
}

// Whether the file is for this host alone, or is handed to another.
enum class Use { Here, HandedOn };

// Why the file is not to be opened with these flags, or 0. A file with a second name may be any file of the host,
// given that name by a member where the kernel leaves hard links unprotected: it is still read where a caller names
// it, but never written through, nor handed to another host. One that has lost its last name since it was looked up
// is as good as missing, as what is written to it would be lost.
int refusalOf(const struct stat& facts, int flags, Use use)
{
    const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_TRUNC | O_APPEND)) != 0;
    if (facts.st_nlink == 1 || (!writes && use == Use::Here))
        return 0;
    return facts.st_nlink == 0 ? ENOENT : EMLINK;
}

// Opens the regular file that `found`, a descriptor of the walk's, stands for. That very file is opened again
// through its descriptor, so no name can be swapped in between, and anything but a regular file, a device above all,
// is refused before any open of it.
Descriptor openFound(const Descriptor& found, int flags, Use use)
{
    struct stat facts {};
    if (!found || ::fstat(found.get(), &facts) != 0)
        return {};
    if (S_ISLNK(facts.st_mode))
        return fail(ELOOP);
    if (!S_ISREG(facts.st_mode))
        return fail(EINVAL);
    if (const int refusal = refusalOf(facts, flags, use); refusal != 0)
        return fail(refusal);

    // O_TRUNC waits until the descriptor is known to be the regular file.
    Descriptor file =
        Descriptor::open(nameThroughDescriptor(found.get()), flags & ~(O_TRUNC | O_CREAT | O_EXCL | O_NOFOLLOW));
    struct stat opened {};
    if (!file || ::fstat(file.get(), &opened) != 0)
        return {};
    if (opened.st_dev != facts.st_dev || opened.st_ino != facts.st_ino)
        return fail(EINVAL);
    if (const int refusal = refusalOf(opened, flags, use); refusal != 0)
        return fail(refusal);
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
    return openFound(walkPath(path, LastName::Followed), flags, Use::Here);
}

Descriptor openRegularFileAtName(const std::string& path, int flags)
{
    return openFound(walkPath(path, LastName::AsItStands), flags, Use::HandedOn);
}

Descriptor createNewFile(const std::string& path, mode_t mode, int flags)
{
    const PlaceInDirectory place = walkToDirectory(path);
    return place.directory ? createIn(place, place.name, mode, flags) : Descriptor{};
}

Descriptor openOrCreateFile(const std::string& path, int flags, mode_t mode)
{
    // Another process may create the file between the walk and the creation, or remove it between the walk and the
    // open; a few turns settle that.
    constexpr int kTurns = 3;
    for (int turn = 0; turn < kTurns; ++turn) {
        const WalkEnd end = walkPathOrVacancy(path);
        if (end.found) {
            if (Descriptor file = openFound(end.found, flags, Use::Here); file || errno != ENOENT)
                return file;
        } else if (!end.vacant.directory) {
            return {};
        } else if (Descriptor file = createIn(end.vacant, end.vacant.name, mode, flags & ~O_TRUNC);
                   file || errno != EEXIST) {
            return file;
        }
    }
    return {};
}

Descriptor openForAppend(const std::string& path, mode_t mode)
{
    return openOrCreateFile(path, O_WRONLY | O_APPEND, mode);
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
