// Making, marking, filling, emptying and removing the places that only root may reach.
#include "base/private_directory.h"

#include "base/directory_entry.h"
#include "base/directory_listing.h"
#include "base/file.h"
#include "base/file_door.h"
#include "base/ownership.h"
#include "base/path_walk.h"
#include "base/random_name.h"
#include "base/replacement.h"
#include "base/tree_removal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <string_view>
#include <vector>

namespace rized {
namespace {

constexpr int kTurns = 3; // for a name that is taken: a fresh one is drawn each time
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kNewFileMode = 0666; // as a library's stream makes a file, before the umask
constexpr size_t kCopyBlock = size_t{1} << 20U;

// The parent may be a directory that others write, so the name must not be one that they can take beforehand.
std::optional<std::string> freshName(const PrivateDirectoryUse& use)
{
    const std::optional<std::string> letters = unguessableLetters();
    if (!letters)
        return std::nullopt;
    return std::string{use.prefix}.append(*letters).append(use.suffix);
}

// Only root may write it, so whatever is in it is root's.
bool isPrivate(const Descriptor& directory)
{
    struct stat facts {};
    return ::fstat(directory.get(), &facts) == 0 && isPrivateDirectory(facts);
}

// One of root's private directories, whatever its name says: the mark shows it, and the form of the name shows one on
// a file system that keeps no mark, or one that an earlier release left, before there was a mark. A member may rename
// one in a folder that the groups may write.
bool isOneOfRootsPrivateDirectories(const Descriptor& directory, std::string_view name, const PrivateDirectoryUse& use)
{
    return isPrivate(directory) && (hasRootsMark(directory, RootsMark::PrivateDirectory) ||
                                    (name.starts_with(use.prefix) && name.ends_with(use.suffix)));
}

// The name under which the directory stands in its parent now, which a member may have changed, or nothing where it
// stands there no more: a removal elsewhere took it.
std::optional<std::string> nameNowOf(int parent, const std::string& given, const Descriptor& directory)
{
    struct stat own {};
    if (::fstat(directory.get(), &own) != 0)
        return std::nullopt;
    const auto isOwn = [&](const std::string& name) {
        const std::optional<struct stat> named = factsOfEntry(parent, name.c_str());
        return named && isSameFile(*named, own);
    };
    if (isOwn(given))
        return given;
    for (const std::string& name : namesIn(parent).value_or(std::vector<std::string>{})) {
        if (isOwn(name))
            return name;
    }
    return std::nullopt;
}

// Empties root's private directory, open as `directory`, as far as `mayRemoveOne` lets it, and removes it: none of
// what it holds can be anyone else's, and no link in it is followed. It goes under the name that it has now, and only
// while it is empty, so one that someone put under its old name meanwhile stays, with what it holds.
void removeHeld(int parent, const std::string& name, const Descriptor& directory, const MayRemoveOne& mayRemoveOne)
{
    // What an account nested deeper than the remover goes, or beyond the share, stays for a later removal.
    removeEntries(directory.get(), mayRemoveOne);
    if (const std::optional<std::string> now = nameNowOf(parent, name, directory))
        ::unlinkat(parent, now->c_str(), AT_REMOVEDIR);
}

// A private directory that no call holds: the call that made it ended without removing it, and a process that dies
// lets go of what it holds.
void removeIfLeft(int parent, const std::string& name, const PrivateDirectoryUse& use, bool alsoInUse)
{
    const Descriptor found = openEntry(parent, name.c_str(), O_RDONLY | O_DIRECTORY);
    if (!found || !isOneOfRootsPrivateDirectories(found, name, use))
        return;
    if (!alsoInUse && ::flock(found.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    removeHeld(parent, name, found, use.mayRemoveOne);
}

void removeLeftIn(int parent, const PrivateDirectoryUse& use, bool alsoInUse)
{
    for (const std::string& name : PrivateDirectory::leftIn(parent))
        removeIfLeft(parent, name, use, alsoInUse);
}

// What this process may still remove, of kMostRemovedByAProcess.
std::atomic<int> removalsLeft{kMostRemovedByAProcess};

} // namespace

bool takeOneOfProcessShare()
{
    int left = removalsLeft.load(std::memory_order_relaxed);
    while (left > 0 && !removalsLeft.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
    }
    return left > 0;
}

std::optional<PrivateDirectory> PrivateDirectory::makeIn(Descriptor parent, std::string shownParent,
                                                         PrivateDirectoryUse use)
{
    if (use.removesLeftAtMake)
        removeLeftIn(parent.get(), use, false);
    for (int turn = 0; turn < kTurns; ++turn) {
        std::optional<std::string> name = freshName(use);
        if (!name)
            return std::nullopt;
        if (::mkdirat(parent.get(), name->c_str(), S_IRWXU) != 0) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        // A removal elsewhere may have taken the directory before it was opened: another name is drawn. Someone may
        // also have put a directory of their own under the name since: that is left alone, as only an empty one is
        // removed by the name.
        Descriptor directory = openEntry(parent.get(), name->c_str(), O_RDONLY | O_DIRECTORY);
        if (!directory && errno == ENOENT)
            continue;
        if (!directory || !isPrivate(directory)) {
            const int cause = directory ? EPERM : errno;
            ::unlinkat(parent.get(), name->c_str(), AT_REMOVEDIR);
            errno = cause;
            return std::nullopt;
        }
        // The mark goes on once the directory is known to be root's alone, so that no one else's carries it, and
        // before anyone can have renamed it where it is not yet held. A file system that keeps no such mark leaves the
        // directory to be known by its name.
        setRootsMark(directory, RootsMark::PrivateDirectory);
        // A removal elsewhere may hold it, or have taken it between the open and the lock, and it is then in the
        // folder no more: another name is drawn, and the directory is that removal's.
        if (::flock(directory.get(), LOCK_EX | LOCK_NB) != 0 || !nameNowOf(parent.get(), *name, directory))
            continue;
        return PrivateDirectory{std::move(parent), std::move(shownParent), std::move(*name), std::move(directory),
                                std::move(use)};
    }
    errno = EEXIST;
    return std::nullopt;
}

PrivateDirectory::PrivateDirectory(Descriptor parent, std::string shownParent, std::string name, Descriptor directory,
                                   PrivateDirectoryUse use)
    : parent_{std::move(parent)}, shownParent_{std::move(shownParent)}, name_{std::move(name)},
      directory_{std::move(directory)}, use_{std::move(use)}
{
}

// Its file lock goes with the descriptor, once the directory is gone.
PrivateDirectory::~PrivateDirectory()
{
    if (!directory_)
        return;
    const int reason = errno;
    removeHeld(parent_.get(), name_, directory_, use_.mayRemoveOne);
    errno = reason;
}

std::vector<std::string> PrivateDirectory::leftIn(int parent)
{
    // Only root's own directories that no other account may enter are listed: a member's FIFO or directory is only
    // looked at, and a file system that a member mounted in the folder is not even asked what it is.
    std::vector<std::string> names;
    std::optional<DirectoryListing> listing = DirectoryListing::of(parent);
    if (!listing)
        return names;
    while (const std::optional<std::string_view> name = listing->next()) {
        std::string entry{*name};
        const std::optional<struct stat> facts = factsOfEntry(parent, entry.c_str());
        if (facts && isPrivateDirectory(*facts))
            names.push_back(std::move(entry));
    }
    return names;
}

void PrivateDirectory::removeLeft(int parent, const std::string& name, const PrivateDirectoryUse& use)
{
    removeIfLeft(parent, name, use, false);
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
    // A member may move any of root's files onto the name, so root's own file there may only take bits away, as for any
    // file that root writes for a caller.
    const std::string own{name};
    const Descriptor file{::openat(directory_.get(), own.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    const PlaceInDirectory place{Descriptor{::fcntl(parent_.get(), F_DUPFD_CLOEXEC, 0)}, target};
    if (!file || !place.directory || !settleAsNewFile(file, kNewFileMode, rootsOwnFileAt(place)))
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
    // Reached through root's links alone, as the folder may be one that the groups write.
    const Descriptor parent = walkPath(directory, LastName::Followed);
    if (parent)
        removeLeftIn(parent.get(), {}, true);
}

void removeLeftPrivateDirectories(const std::string& directory)
{
    const Descriptor parent = walkPath(directory, LastName::Followed);
    if (parent)
        removeLeftIn(parent.get(), {}, false);
}

} // namespace rized
