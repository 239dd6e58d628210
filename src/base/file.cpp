// Whole files and directories.
#include "base/file.h"

#include "base/access_list.h"
#include "base/descriptor.h"
#include "base/path_walk.h"
#include "base/random_name.h"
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

// The calling thread's: the process's own has no umask once its first thread has ended, as a daemon's may have.
constexpr const char* kThreadStatus = "/proc/thread-self/status";
constexpr std::string_view kUmaskField = "Umask:";
// Where the kernel does not tell the umask: the strictest that a caller would set, so that a copy is never more open
// than the one that the umask would have given.
constexpr mode_t kUnknownUmask = S_IRWXG | S_IRWXO;
constexpr mode_t kTemporaryMode = S_IRUSR | S_IWUSR;

// A bounded number of tries, should unguessable names still be taken.
constexpr int kTemporaryNameTries = 100;
// So much of the name as leaves room for the letters, the dots and ".tmp" in one name of the file system.
constexpr size_t kTemporaryStem = NAME_MAX - kUnguessableLetters - std::string_view{"..tmp"}.size();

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

// Only root may open it, whatever the directory's default access list says, as that list's entries are masked by the
// group bits of the mode that the file is created with.
Descriptor createBeside(const PlaceInDirectory& place, std::string& name)
{
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::optional<std::string> letters = unguessableLetters();
        if (!letters)
            return {};
        name = formatText("%s.%s.tmp", place.name.substr(0, kTemporaryStem).c_str(), letters->c_str());
        Descriptor file = createIn(place, name, kTemporaryMode, O_WRONLY);
        if (file || errno != EEXIST)
            return file;
    }
    return fail(EEXIST);
}

// The process's umask, which can only be set to be read, except through the proc file system: setting it would race
// with the files that other threads create meanwhile. Where the kernel does not give it, as before Linux 4.7 or
// without /proc, the replacement goes on under the strictest one, rather than fail on every road.
mode_t processUmask()
{
    const std::string status = readTextFile(kThreadStatus).value_or("");
    for (const std::string_view line : splitLines(status)) {
        if (!line.starts_with(kUmaskField))
            continue;
        const std::string_view digits = trim(line.substr(kUmaskField.size()));
        unsigned value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 8);
        if (error == std::errc{} && end == digits.data() + digits.size() && !digits.empty())
            return static_cast<mode_t>(value) & ACCESSPERMS;
        break;
    }
    return kUnknownUmask;
}

// The rights that a copy is given.
struct Rights {
    gid_t group = kRootGroup;
    mode_t mode = 0;
    Bytes accessList; // empty where it has none
};

// What a new file gets: root's, in root's group, with the road's mode less the umask.
Rights newFileRights(mode_t mode)
{
    return Rights{.mode = mode & ~processUmask() & ACCESSPERMS};
}

bool isRootsOwnFile(const struct stat& facts)
{
    return S_ISREG(facts.st_mode) && isRootsOwn(facts);
}

// The file at a name, where it is root's own regular file with one name. A member could have put any other file there
// with any mode and entries, or given a set-user-ID program of root's a second name there. It is looked up once and
// read through its descriptor, so that no swap of names can mix two files' rights.
struct Standing {
    Descriptor file;
    struct stat facts {};
};

std::optional<Standing> rootsOwnAt(const PlaceInDirectory& place)
{
    Standing standing{Descriptor{::openat(place.directory.get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)}};
    if (!standing.file || ::fstat(standing.file.get(), &standing.facts) != 0 || !isRootsOwnFile(standing.facts))
        return std::nullopt;
    return standing;
}

// All the rights of root's own file, for a file in root's own trees. An access list that cannot be read is not half
// lent: the copy then gets the road's own rights.
std::optional<Rights> lentRights(const Standing& standing)
{
    Bytes list(XATTR_SIZE_MAX);
    const ssize_t size =
        ::getxattr(nameThroughDescriptor(standing.file.get()).c_str(), kAccessListAttribute, list.data(), list.size());
    if (size < 0 && errno != ENODATA && errno != EOPNOTSUPP)
        return std::nullopt;
    list.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return Rights{standing.facts.st_gid, standing.facts.st_mode & ACCESSPERMS, std::move(list)};
}

// A file may only take bits away, never add one, nor a group or an entry.
Rights narrowedBy(Rights rights, const std::optional<struct stat>& file)
{
    if (file && S_ISREG(file->st_mode))
        rights.mode &= file->st_mode;
    return rights;
}

// Whoever made the directory chose its default access list, which has put entries on the copy as it was made: they go,
// and only lent entries stand.
bool takeRights(const Descriptor& file, const Rights& rights)
{
    if (::fchown(file.get(), kRoot, rights.group) != 0)
        return false;
    if (::fremovexattr(file.get(), kAccessListAttribute) != 0 && errno != ENODATA && errno != EOPNOTSUPP)
        return false;
    return ::fchmod(file.get(), rights.mode) == 0 &&
           (rights.accessList.empty() ||
            ::fsetxattr(file.get(), kAccessListAttribute, rights.accessList.data(), rights.accessList.size(), 0) == 0);
}

bool inGroupsFolder(const Descriptor& directory)
{
    struct stat facts {};
    return ::fstat(directory.get(), &facts) == 0 && isGroupsFolder(facts);
}

// Where a replacement stands: in root's own trees, or in a folder that the groups may write, where the new file is
// marked as one that the library wrote there, unless what it holds is a copy of a file that another account may have
// chosen.
enum class Place { RootsTree, Shared, SharedUnmarked };

// Writes `content` beside the name and renames it over the name. Until the content is written and the copy has its
// rights, only root may open it, so no descriptor that someone took early reads what root writes. Where `made` is
// given, it then holds the new file, opened for reading.
bool replaceWith(const PlaceInDirectory& target, ByteView content, const Rights& rights, Place place,
                 Descriptor* made = nullptr)
{
    if (!target.directory)
        return false;

    std::string temporary;
    Descriptor file = createBeside(target, temporary);
    if (!file)
        return false;
    ScopeExit discard{[&] {
        const int reason = errno;
        ::unlinkat(target.directory.get(), temporary.c_str(), 0);
        errno = reason;
    }};

    if (!file.writeAll(content) || !takeRights(file, rights) || ::fsync(file.get()) != 0)
        return false;
    if (place == Place::Shared && inGroupsFolder(target.directory))
        markAsWrittenHere(file);
    Descriptor opened = made != nullptr ? Descriptor::open(nameThroughDescriptor(file.get()), O_RDONLY) : Descriptor{};
    if ((made != nullptr && !opened) || !file.close())
        return false;
    if (::renameat(target.directory.get(), temporary.c_str(), target.directory.get(), target.name.c_str()) != 0)
        return false;

    discard.dismiss();
    if (made != nullptr)
        *made = std::move(opened);
    return true;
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
    const std::optional<Standing> standing = rootsOwnAt(target);
    const std::optional<Rights> lent = standing ? lentRights(*standing) : std::nullopt;
    return replaceWith(target, content, lent ? *lent : newFileRights(mode), Place::RootsTree);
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
    Descriptor file = place.directory ? createIn(place, place.name, mode, flags) : Descriptor{};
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
    const std::optional<Standing> standing = rootsOwnAt(target);
    return replaceWith(target, content,
                       narrowedBy(newFileRights(mode), standing ? std::optional{standing->facts} : std::nullopt),
                       mark == Mark::WrittenHere ? Place::Shared : Place::SharedUnmarked);
}

bool replaceRootsFileAtName(const std::string& path, ByteView content, mode_t mode)
{
    const PlaceInDirectory target = walkToDirectory(path);
    if (!target.directory)
        return false;
    const std::optional<Standing> standing = rootsOwnAt(target);
    const std::optional<Rights> lent = standing ? lentRights(*standing) : std::nullopt;
    return replaceWith(target, content, lent ? *lent : newFileRights(mode), Place::Shared);
}

// The file that was read may have lost its name since, to a file moved over it: its bits count all the same.
bool replaceFileMadeFrom(const std::string& path, ByteView content, mode_t mode,
                         const std::optional<struct stat>& source)
{
    return replaceWith(walkToDirectory(path), content, narrowedBy(newFileRights(mode), source), Place::Shared);
}

bool settleAsNewFile(const Descriptor& file, mode_t mode)
{
    struct stat facts {};
    if (!file || ::fstat(file.get(), &facts) != 0)
        return false;
    if (!S_ISREG(facts.st_mode) || !hasOneName(facts)) {
        errno = EINVAL;
        return false;
    }
    return takeRights(file, narrowedBy(newFileRights(mode), facts));
}

Descriptor replaceFileMadeFromAndOpen(const std::string& path, ByteView content, mode_t mode, const struct stat& source)
{
    Descriptor made;
    if (!replaceWith(walkToDirectory(path), content, narrowedBy(newFileRights(mode), source), Place::Shared, &made))
        return {};
    return made;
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
