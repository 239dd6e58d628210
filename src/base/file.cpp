// Whole files and directories.
#include "base/file.h"

#include "base/access_list.h"
#include "base/descriptor.h"
#include "base/directory_listing.h"
#include "base/path_walk.h"
#include "base/replacement.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "base/whole_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rized {
namespace {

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

// Whether the file stays on this host, is handed to another, or goes on to readers whom root does not choose.
enum class Use { Here, HandedOn, PassedOn };

// Why the file is not to be opened with these flags, or 0. A file with a second name may be any file of the host,
// given that name by a member where the kernel leaves hard links unprotected: it is still read where a caller names
// it, but never written through, nor handed on. One that has lost its last name since it was looked up is as good as
// missing, as what is written to it would be lost.
int refusalOf(const struct stat& facts, int flags, Use use)
{
    const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_TRUNC | O_APPEND)) != 0;
    if (!hasOneName(facts) && (writes || use != Use::Here))
        return facts.st_nlink == 0 ? ENOENT : EMLINK;
    return 0;
}

// A file that is passed on may also hold a name that outlived its first, so where the kernel leaves that possible
// only one that anyone may read already goes on, or, where the caller takes those, one that the library wrote there.
bool mayPassOn(const Descriptor& file, Origin origin)
{
    return hardLinksProtected() || everyAccountMayRead(file) ||
           (origin == Origin::OrWrittenHere && wasWrittenHere(file));
}

// Opens the regular file that `found`, a descriptor of the walk's, stands for. That very file is opened again
// through its descriptor, so no name can be swapped in between, and anything but a regular file, a device above all,
// is refused before any open of it. The open does not wait for another account to give up a lease on the file.
Descriptor openFound(const Descriptor& found, int flags, Use use, Origin origin = Origin::EveryoneReads)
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
    Descriptor file = Descriptor::open(nameThroughDescriptor(found.get()),
                                       (flags & ~(O_TRUNC | O_CREAT | O_EXCL | O_NOFOLLOW)) | O_NONBLOCK);
    struct stat opened {};
    if (!file || ::fstat(file.get(), &opened) != 0)
        return {};
    if (opened.st_dev != facts.st_dev || opened.st_ino != facts.st_ino)
        return fail(EINVAL);
    if (const int refusal = refusalOf(opened, flags, use); refusal != 0)
        return fail(refusal);
    if (use == Use::PassedOn && !mayPassOn(file, origin))
        return fail(EACCES);
    if ((flags & O_NONBLOCK) == 0 && ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return {};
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
    if (!file)
        return std::nullopt;
    // The files of /proc and /sys do not know their size, so the bound holds for what is read as well. The groups may
    // write some of the settings in /etc, and a sparse file there is refused before more than its first block is read.
    // A setting fits in one block, and is read with no more calls than that: the anti-replay digest reads its key here
    // on every command. The block is not cleared, as only what is read into it is used.
    std::string content;
    std::array<uint8_t, 16384> block; // NOLINT(cppcoreguidelines-pro-type-member-init)
    bool sizeJudged = false;
    while (const std::optional<size_t> count = file.read(block)) {
        if (content.size() + *count > kMostReadWhole) {
            errno = EFBIG;
            return std::nullopt;
        }
        content += charsOf(std::span{block}.first(*count));
        if (*count < block.size())
            return content;
        if (!sizeJudged) {
            struct stat facts {};
            if (::fstat(file.get(), &facts) != 0)
                return std::nullopt;
            if (S_ISREG(facts.st_mode) && static_cast<uint64_t>(facts.st_size) > kMostReadWhole) {
                errno = EFBIG;
                return std::nullopt;
            }
            sizeJudged = true;
        }
    }
    return std::nullopt;
}

bool writeFile(const std::string& path, ByteView content, mode_t mode)
{
    Descriptor file = Descriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
    return file && file.writeAll(content) && file.close();
}

bool replaceFile(const std::string& path, ByteView content, mode_t mode)
{
    const PlaceInDirectory target = placeOf(followLinks(path));
    if (!target.directory)
        return false;
    const std::optional<Rights> lent = rightsLentAt(target);
    return replaceAt(target, content, lent ? *lent : newFileRights(mode), Marking::None);
}

Descriptor openRegularFile(const std::string& path, int flags)
{
    return openFound(walkPath(path, LastName::Followed), flags, Use::Here);
}

Descriptor openRegularFileAtName(const std::string& path, int flags)
{
    return openFound(walkPath(path, LastName::AsItStands), flags, Use::HandedOn);
}

Descriptor openToPassOn(const std::string& path, LastName last, Origin origin)
{
    return openFound(walkPath(path, last), O_RDONLY, Use::PassedOn, origin);
}

CopySource openToCopy(const std::string& path)
{
    // The file is looked up in the very directory whose owner and bits are checked.
    const PlaceInDirectory place = walkToDirectory(path);
    if (!place.directory)
        return {};
    const Descriptor found{::openat(place.directory.get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)};
    struct stat facts {};
    struct stat directory {};
    if (!found || ::fstat(found.get(), &facts) != 0 || ::fstat(place.directory.get(), &directory) != 0)
        return {};
    const bool throughLink = S_ISLNK(facts.st_mode);
    CopySource source{throughLink ? openRegularFile(path, O_RDONLY) : openFound(found, O_RDONLY, Use::Here)};
    if (source.file &&
        ((!throughLink && isRootsAlone(directory)) || everyAccountMayRead(source.file) || wasWrittenHere(source.file)))
        source.copyMark = Mark::WrittenHere;
    return source;
}

Descriptor createNewFile(const std::string& path, mode_t mode, int flags)
{
    const PlaceInDirectory place = walkToDirectory(path);
    Descriptor file = place.directory ? createExclusively(place, mode, flags) : Descriptor{};
    if (file && inGroupsFolder(place.directory))
        markAsWrittenHere(file);
    return file;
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
        } else if (Descriptor file = createExclusively(end.vacant, mode, flags & ~O_TRUNC); file || errno != EEXIST) {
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
    if (!file)
        return std::nullopt;
    const std::optional<FileContent> content = readWholeFile(file);
    return content ? std::optional{std::string{charsOf(content->bytes())}} : std::nullopt;
}

bool replaceFileAtName(const std::string& path, ByteView content, mode_t mode, Mark mark)
{
    const PlaceInDirectory target = walkToDirectory(path);
    if (!target.directory)
        return false;
    return replaceAt(target, content, narrowedBy(newFileRights(mode), rootsOwnFileAt(target)),
                     mark == Mark::WrittenHere ? Marking::InGroupsFolder : Marking::None);
}

bool replaceRootsFileAtName(const std::string& path, ByteView content, mode_t mode)
{
    const PlaceInDirectory target = walkToDirectory(path);
    if (!target.directory)
        return false;
    const std::optional<Rights> lent = rightsLentAt(target);
    return replaceAt(target, content, lent ? *lent : newFileRights(mode), Marking::InGroupsFolder);
}

// The file that was read may have lost its name since, to a file moved over it: its bits count all the same.
bool replaceFileMadeFrom(const std::string& path, ByteView content, mode_t mode,
                         const std::optional<struct stat>& source)
{
    return replaceAt(walkToDirectory(path), content, narrowedBy(newFileRights(mode), source), Marking::InGroupsFolder);
}

Descriptor replaceFileMadeFromAndOpen(const std::string& path, ByteView content, mode_t mode, const struct stat& source)
{
    Descriptor made;
    if (!replaceAt(walkToDirectory(path), content, narrowedBy(newFileRights(mode), source), Marking::InGroupsFolder,
                   &made))
        return {};
    return made;
}

std::optional<std::vector<std::string>> listDirectory(const std::string& path)
{
    const Descriptor directory = Descriptor::open(path, O_RDONLY | O_DIRECTORY);
    return directory ? namesIn(directory.get()) : std::nullopt;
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
