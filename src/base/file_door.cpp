// The one way in to a name that another account may have arranged, and the table of what each purpose takes there.
#include "base/file_door.h"

#include "base/file.h"
#include "base/ownership.h"
#include "base/path_walk.h"
#include "base/whole_file.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rized {
namespace {

// What, beside the file's kind and names, lets a file through where the kernel leaves hard links unprotected: there a
// member may give any file of the host, or a link of root's, a name in a folder that the groups may write, and that
// name may outlive the first.
enum Trust : unsigned {
    NothingMore = 0,
    EveryoneReads = 1U << 0U, // the file goes to no one who could not read it already
    WrittenHere = 1U << 1U,   // the library wrote it in a folder of the groups' (see markAsWrittenHere)
    RootsFolder = 1U << 2U,   // its one name is in a directory that only root may write, where no member put it
};

// What the door does where a file at the name does not pass.
enum class Otherwise {
    Refuse,
    CopyWhatEveryoneReads, // a new file of root's with the same content, where every account may read the file
    ReplaceWithNew,        // a new empty file of root's, whatever stood there
};

struct Rule {
    Purpose purpose;
    LastName last;
    bool directories;     // a directory is taken too
    bool secondNames;     // a file with more names is taken (it is only read, never written or handed on)
    bool rootsOnly;       // only root's own file is taken
    unsigned unprotected; // where hard links are unprotected, one of these must hold (NothingMore: none)
    unsigned sendable;    // for a copy: what lets it carry the mark, as a file that could have been sent, beside a
                          // name that root gave in a directory of its own
    Otherwise otherwise;
};

// The one table. Where hard links are protected only the kind, the links and the names count.
constexpr std::array kRules{
    Rule{Purpose::ReadForCaller, LastName::Followed, false, true, false, EveryoneReads | WrittenHere | RootsFolder,
         NothingMore, Otherwise::Refuse},
    Rule{Purpose::Send, LastName::AsItStands, false, false, false, EveryoneReads, NothingMore, Otherwise::Refuse},
    Rule{Purpose::SendOrWrittenHere, LastName::AsItStands, false, false, false, EveryoneReads | WrittenHere,
         NothingMore, Otherwise::Refuse},
    Rule{Purpose::CopyIn, LastName::Followed, false, true, false, EveryoneReads | WrittenHere | RootsFolder,
         EveryoneReads | WrittenHere, Otherwise::Refuse},
    Rule{Purpose::GiveEntries, LastName::Followed, true, false, false, WrittenHere | RootsFolder, NothingMore,
         Otherwise::CopyWhatEveryoneReads},
    Rule{Purpose::GiveEntriesToLockFile, LastName::Followed, false, false, true, WrittenHere | RootsFolder, NothingMore,
         Otherwise::ReplaceWithNew},
    Rule{Purpose::TakeEntries, LastName::Followed, true, false, true, NothingMore, NothingMore, Otherwise::Refuse},
};

constexpr const Rule& ruleFor(Purpose purpose)
{
    for (const Rule& rule : kRules) {
        if (rule.purpose == purpose)
            return rule;
    }
    return kRules.front();
}

// A new copy of what a file holds, or a new lock file, is never more open than root's strictest file of the kind.
constexpr mode_t kCopyMode = ACCESSPERMS;
constexpr mode_t kNewLockFileMode = S_IRUSR | S_IWUSR;

DoorFile refused(int reason, const char* why)
{
    errno = reason;
    return DoorFile{.refusal = why};
}

// Only root may write the directory, so every name in it is one that root gave.
bool inRootsFolder(const Descriptor& holder)
{
    struct stat directory {};
    return holder && ::fstat(holder.get(), &directory) == 0 && isRootsAlone(directory);
}

bool holds(unsigned trust, const Descriptor& file, const struct stat& facts, const Descriptor& holder)
{
    if (trust == NothingMore)
        return true;
    if ((trust & EveryoneReads) != 0 && everyAccountMayRead(file))
        return true;
    if ((trust & WrittenHere) != 0 && wasWrittenHere(file))
        return true;
    return (trust & RootsFolder) != 0 && hasOneName(facts) && inRootsFolder(holder);
}

// The very file that the walk reached, opened again through its descriptor so that no name can be swapped in between,
// and never opened at all where it is no regular file or directory. The open does not wait for a lease.
DoorFile openFound(const Rule& rule, const Descriptor& found, struct stat& facts)
{
    if (!found)
        return refused(errno, "a name that cannot be reached through root's links");
    if (::fstat(found.get(), &facts) != 0)
        return refused(errno, "a file that cannot be looked at");
    if (S_ISLNK(facts.st_mode))
        return refused(ELOOP, "a link");
    const bool directory = S_ISDIR(facts.st_mode);
    if (!S_ISREG(facts.st_mode) && !(directory && rule.directories))
        return refused(EINVAL, "no regular file");
    if (!directory && !hasOneName(facts) && !rule.secondNames)
        return refused(facts.st_nlink == 0 ? ENOENT : EMLINK, "a file with a second name");
    if ((rule.rootsOnly || directory) && !isRootsOwn(facts))
        return refused(EACCES, "a file that root did not make there");

    Descriptor file =
        Descriptor::open(nameThroughDescriptor(found.get()), O_RDONLY | O_NONBLOCK | (directory ? O_DIRECTORY : 0));
    struct stat opened {};
    if (!file || ::fstat(file.get(), &opened) != 0)
        return refused(errno, errno == EWOULDBLOCK ? "a file that another account holds a lease on"
                                                   : "a file that cannot be opened");
    if (opened.st_dev != facts.st_dev || opened.st_ino != facts.st_ino)
        return refused(EINVAL, "a file that was replaced while it was opened");
    if (!directory && !hasOneName(opened) && !rule.secondNames)
        return refused(opened.st_nlink == 0 ? ENOENT : EMLINK, "a file with a second name");
    if (!directory && ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return refused(errno, "a file that cannot be opened");
    facts = opened;
    return DoorFile{std::move(file)};
}

// A new file of root's at the name, with the content of the file found, never more open than it, and marked.
DoorFile copyInPlace(const std::string& path, const DoorFile& found, const struct stat& facts)
{
    const std::optional<FileContent> content = readWholeFile(found.file);
    if (!content)
        return refused(errno, "a file that cannot be read whole");
    Descriptor copy = replaceFileMadeFromAndOpen(path, content->bytes(), kCopyMode, facts);
    return copy ? DoorFile{std::move(copy)} : refused(errno, "a name where no new file can be made");
}

DoorFile newInPlace(const std::string& path)
{
    const struct stat nothingStood {
    };
    Descriptor made = replaceFileMadeFromAndOpen(path, {}, kNewLockFileMode, nothingStood);
    return made ? DoorFile{std::move(made)} : refused(errno, "a name where no new file can be made");
}

// Where root's links lead to a name that is missing, the file is made there, exclusively, as the kernel would make it.
DoorFile newWhereMissing(const std::string& path)
{
    Descriptor made = openOrCreateFile(path, O_RDONLY, kNewLockFileMode);
    struct stat facts {};
    if (!made || ::fstat(made.get(), &facts) != 0 || facts.st_size != 0 || !isRootsOwn(facts))
        return newInPlace(path);
    return DoorFile{std::move(made)};
}

} // namespace

DoorFile openThroughDoor(Purpose purpose, const std::string& path)
{
    const Rule& rule = ruleFor(purpose);
    const FoundInDirectory walked = walkPathToHolder(path, rule.last);
    struct stat facts {};
    DoorFile door = openFound(rule, walked.found, facts);
    if (!door) {
        // The new file takes the last name in the directory that root's links lead to, whatever stands there: a
        // member's link there is replaced, never followed.
        if (rule.otherwise == Otherwise::ReplaceWithNew)
            return errno == ENOENT ? newWhereMissing(path) : newInPlace(path);
        return door;
    }
    // A lock file holds nothing, so one that holds anything is no lock file of the library's.
    if (rule.otherwise == Otherwise::ReplaceWithNew && facts.st_size != 0)
        return newInPlace(path);
    const bool protectedLinks = S_ISDIR(facts.st_mode) || hardLinksProtected();
    if (!protectedLinks && !holds(rule.unprotected, door.file, facts, walked.holder)) {
        if (rule.otherwise == Otherwise::ReplaceWithNew)
            return newInPlace(path);
        if (rule.otherwise == Otherwise::CopyWhatEveryoneReads && everyAccountMayRead(door.file))
            return copyInPlace(path, door, facts);
        return refused(EACCES, "a file that may be another's name for a file that not everyone may read");
    }
    if (purpose == Purpose::CopyIn &&
        (inRootsFolder(walked.holder) ||
         (hasOneName(facts) && (protectedLinks || holds(rule.sendable, door.file, facts, walked.holder)))))
        door.copyMark = Mark::WrittenHere;
    return door;
}

bool writeThroughDoor(const std::string& path, ByteView content, mode_t mode, Mark mark)
{
    return replaceFileAtName(path, content, mode, mark);
}

bool isGroupsFolder(const struct stat& directory)
{
    return S_ISDIR(directory.st_mode) && directory.st_uid == kRoot && (directory.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
           (directory.st_mode & S_ISVTX) == 0;
}

} // namespace rized
