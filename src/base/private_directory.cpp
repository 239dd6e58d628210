// Making, filling, emptying and removing the places that only root may reach.
#include "base/private_directory.h"

#include "base/file.h"
#include "base/file_door.h"
#include "base/ownership.h"
#include "base/path_walk.h"
#include "base/random_name.h"
#include "base/text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

namespace rized {
namespace {

constexpr int kTurns = 3; // for a name that is taken: a fresh one is drawn each time
constexpr const char* kPrefix = ".private.";
constexpr const char* kSuffix = ".part"; // so that it reads as unfinished, like a partial core file
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kNewFileMode = 0666; // as a library's stream makes a file, before the umask
constexpr size_t kCopyBlock = size_t{1} << 20U;

// The parent may be a directory that others write, so the name must not be one that they can take beforehand.
std::optional<std::string> freshName()
{
    const std::optional<std::string> letters = unguessableLetters();
    if (!letters)
        return std::nullopt;
    return formatText("%s%d.%s%s", kPrefix, ::getpid(), letters->c_str(), kSuffix);
}

bool hasPrivateForm(std::string_view name)
{
    return name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

// Only root may write it, so whatever is in it is root's.
bool isPrivate(const Descriptor& directory)
{
    struct stat facts {};
    return ::fstat(directory.get(), &facts) == 0 && isPrivateDirectory(facts);
}

// Whatever is in a directory of root's alone, its directories too: none of it can be anyone else's, and no link in it
// is followed.
void empty(const Descriptor& directory)
{
    for (const std::string& name :
         listDirectory(nameThroughDescriptor(directory.get())).value_or(std::vector<std::string>{})) {
        if (::unlinkat(directory.get(), name.c_str(), 0) == 0 || errno != EISDIR)
            continue;
        const Descriptor below{
            ::openat(directory.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        if (below)
            empty(below);
        ::unlinkat(directory.get(), name.c_str(), AT_REMOVEDIR);
    }
}

// A directory of this form that is root's alone and that no call holds: the call that made it ended without removing
// it, and a process that dies lets go of what it holds.
void removeIfAbandoned(int parent, const std::string& name, bool alsoInUse)
{
    const Descriptor found{::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (!found || !isPrivate(found))
        return;
    if (!alsoInUse && ::flock(found.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    empty(found);
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

void removeAbandonedIn(int parent, bool alsoInUse)
{
    for (const std::string& name : listDirectory(nameThroughDescriptor(parent)).value_or(std::vector<std::string>{})) {
        if (hasPrivateForm(name))
            removeIfAbandoned(parent, name, alsoInUse);
    }
}

} // namespace

std::optional<PrivateDirectory> PrivateDirectory::makeIn(Descriptor parent, std::string shownParent)
{
    removeAbandonedIn(parent.get(), false);
    for (int turn = 0; turn < kTurns; ++turn) {
        std::optional<std::string> name = freshName();
        if (!name)
            return std::nullopt;
        if (::mkdirat(parent.get(), name->c_str(), S_IRWXU) != 0) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        // A clean-up elsewhere may have taken the directory before it was held: another name is drawn. Someone may
        // also have put a directory of their own under the name since: that is left alone, as only an empty one is
        // removed by the name.
        Descriptor directory{::openat(parent.get(), name->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        if (!directory && errno == ENOENT)
            continue;
        if (directory && ::flock(directory.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (!directory || !isPrivate(directory)) {
            const int cause = directory ? EPERM : errno;
            ::unlinkat(parent.get(), name->c_str(), AT_REMOVEDIR);
            errno = cause;
            return std::nullopt;
        }
        return PrivateDirectory{std::move(parent), std::move(shownParent), std::move(*name), std::move(directory)};
    }
    errno = EEXIST;
    return std::nullopt;
}

PrivateDirectory::PrivateDirectory(Descriptor parent, std::string shownParent, std::string name, Descriptor directory)
    : parent_{std::move(parent)}, shownParent_{std::move(shownParent)}, name_{std::move(name)}, directory_{std::move(
                                                                                                    directory)}
{
}

PrivateDirectory::~PrivateDirectory()
{
    if (!directory_)
        return;
    empty(directory_);
    // By name: had someone moved the directory away, this finds theirs, and only an empty one is removed.
    ::unlinkat(parent_.get(), name_.c_str(), AT_REMOVEDIR);
}

PrivateName PrivateDirectory::namesOf(std::string_view name) const
{
    std::string shown = shownParent_;
    if (!shown.empty() && !shown.ends_with('/'))
        shown += '/';
    // Any process of root's reaches the file by it, whatever is done meanwhile to the directory's own name or to those
    // above it: the library may hand the name to its daemon.
    return {nameThroughCallingThread(directory_.get(), name), shown.append(name_).append("/").append(name)};
}

bool PrivateDirectory::moveOut(std::string_view name, const std::string& target) const
{
    // The library made the file as it makes any: in the folder's group where the folder hands its group on, with the
    // entries of the default access list that the folder passed on to this directory, and with whatever bits the
    // library chose. At the caller's name it is a new file of root's like any other that root writes there, and the
    // mark says that root wrote it.
    const std::string own{name};
    const Descriptor file{::openat(directory_.get(), own.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (!file || !settleAsNewFile(file, kNewFileMode))
        return false;
    struct stat parent {};
    if (::fstat(parent_.get(), &parent) == 0 && isGroupsFolder(parent))
        markAsWrittenHere(file);
    return ::renameat(directory_.get(), own.c_str(), parent_.get(), target.c_str()) == 0;
}

bool PrivateDirectory::putFile(std::string_view name, ByteView content) const
{
    Descriptor file{::openat(directory_.get(), std::string{name}.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode)};
    return file && file.writeAll(content) && file.close();
}

std::optional<PrivateCopy> PrivateCopy::make()
{
    Descriptor file{::memfd_create("private copy", MFD_CLOEXEC | MFD_ALLOW_SEALING)};
    if (!file || ::fchmod(file.get(), kPrivateFileMode) != 0)
        return std::nullopt;
    return PrivateCopy{std::move(file)};
}

// The library that reads the copy could otherwise change it for the next reader, or have it change under itself.
bool PrivateCopy::seal() const
{
    return ::fcntl(file_.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0;
}

std::optional<PrivateCopy> PrivateCopy::of(ByteView content)
{
    std::optional<PrivateCopy> copy = make();
    if (!copy || !copy->file_.writeAll(content) || !copy->seal())
        return std::nullopt;
    return copy;
}

std::optional<PrivateCopy> PrivateCopy::readFrom(const Descriptor& source, uint64_t most)
{
    // A file that is too large already, a sparse one too, is refused before anything of it is read.
    struct stat facts {};
    if (::fstat(source.get(), &facts) != 0)
        return std::nullopt;
    if (static_cast<uint64_t>(facts.st_size) > most) {
        errno = EFBIG;
        return std::nullopt;
    }
    std::optional<PrivateCopy> copy = make();
    if (!copy)
        return std::nullopt;
    Bytes block(kCopyBlock);
    uint64_t copied = 0;
    for (;;) {
        // One byte more than the room shows a file that is longer than it may be.
        const uint64_t wanted = std::min<uint64_t>(block.size(), most + 1 - copied);
        const std::optional<size_t> count = source.read(ByteSpan{block}.first(static_cast<size_t>(wanted)));
        if (!count)
            return std::nullopt;
        copied += *count;
        if (copied > most) {
            errno = EFBIG;
            return std::nullopt;
        }
        if (!copy->file_.writeAll(ByteView{block}.first(*count)))
            return std::nullopt;
        if (*count < wanted)
            break;
    }
    // Part of a file, or the start of one that is still being written, is never handed on as the whole.
    if (copied != static_cast<uint64_t>(facts.st_size)) {
        errno = EIO;
        return std::nullopt;
    }
    return copy->seal() ? std::move(copy) : std::nullopt;
}

PrivateName PrivateCopy::name() const
{
    const std::string reached = nameThroughCallingThread(file_.get());
    return {reached, reached};
}

PrivateName PrivateCopy::nameOfNothing() const
{
    const std::string reached = nameThroughCallingThread(file_.get(), "none");
    return {reached, reached};
}

void removeAbandonedPrivateDirectories(const std::string& directory)
{
    const Descriptor parent = Descriptor::open(directory, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (parent)
        removeAbandonedIn(parent.get(), true);
}

} // namespace rized
