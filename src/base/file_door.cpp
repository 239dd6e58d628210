// The one way in to a name that another account may have arranged, and the table of what each purpose takes there.
#include "base/file_door.h"

#include "base/directory_entry.h"
#include "base/directory_listing.h"
#include "base/file.h"
#include "base/ownership.h"
#include "base/path_walk.h"
#include "base/private_directory.h"
#include "base/replacement.h"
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
    CopyOrNew,             // a new file of root's, with the same content where every account may read the file
};

struct Rule {
    Purpose purpose;
    LastName last;
    int flags;            // with which the file is opened
    bool directories;     // a directory is taken too
    bool secondNames;     // a file with more names is taken (it is only read, never written or handed on)
    bool rootsOnly;       // only root's own file is taken
    bool empty;           // only an empty file is taken, but in a folder of root's alone: a lock file holds nothing
    unsigned unprotected; // where hard links are unprotected, one of these must hold (NothingMore: none)
    unsigned sendable;    // for a copy: what lets it carry the mark, as a file that could have been sent, beside a
                          // name that root gave in a directory of its own
    Otherwise otherwise;
};

constexpr int kAppends = O_WRONLY | O_APPEND;

// The one table. Where hard links are protected only the kind, the links, the owner and the names count.
// clang-format off
constexpr std::array kRules{
    //   purpose                          last name             flags     dirs   2nd    root's empty
    Rule{Purpose::ReadForCaller,          LastName::Followed,   O_RDONLY, false, true,  false, false,
         EveryoneReads | WrittenHere | RootsFolder, NothingMore, Otherwise::Refuse},
    Rule{Purpose::Send,                   LastName::AsItStands, O_RDONLY, false, false, false, false,
         EveryoneReads, NothingMore, Otherwise::Refuse},
    Rule{Purpose::SendOrWrittenHere,      LastName::AsItStands, O_RDONLY, false, false, false, false,
         EveryoneReads | WrittenHere, NothingMore, Otherwise::Refuse},
    Rule{Purpose::CopyIn,                 LastName::Followed,   O_RDONLY, false, true,  false, false,
         EveryoneReads | WrittenHere | RootsFolder, EveryoneReads | WrittenHere, Otherwise::Refuse},
    Rule{Purpose::GiveEntries,            LastName::Followed,   O_RDONLY, true,  false, false, false,
         WrittenHere | RootsFolder, NothingMore, Otherwise::CopyWhatEveryoneReads},
    Rule{Purpose::GiveEntriesAtName,      LastName::AsItStands, O_RDONLY, true,  false, false, false,
         WrittenHere | RootsFolder, NothingMore, Otherwise::CopyWhatEveryoneReads},
    Rule{Purpose::GiveEntriesToLockFile,  LastName::Followed,   O_RDONLY, false, true,  true,  true,
         WrittenHere | RootsFolder, NothingMore, Otherwise::ReplaceWithNew},
    Rule{Purpose::Lock,                   LastName::Followed,   O_RDONLY, false, true,  true,  true,
         WrittenHere | RootsFolder, NothingMore, Otherwise::ReplaceWithNew},
    Rule{Purpose::TakeEntries,            LastName::Followed,   O_RDONLY, true,  false, true,  false,
         NothingMore, NothingMore, Otherwise::Refuse},
    Rule{Purpose::TakeEntriesAtName,      LastName::AsItStands, O_RDONLY, true,  false, true,  false,
         NothingMore, NothingMore, Otherwise::Refuse},
};
// The log's row, which appendThroughDoor alone uses: it also makes the file where the name is missing.
constexpr Rule kAppendRule{Purpose::ReadForCaller, LastName::Followed, kAppends, false, false, false, false,
                           WrittenHere | RootsFolder, NothingMore, Otherwise::CopyOrNew};
// clang-format on

constexpr const Rule& ruleFor(Purpose purpose)
{
    for (const Rule& rule : kRules) {
        if (rule.purpose == purpose)
            return rule;
    }
    return kRules.front();
}

// A new copy of what a file holds is never more open than root's strictest file of the kind.
constexpr mode_t kCopyMode = ACCESSPERMS;

DoorFile refused(int reason, const char* why)
{
    errno = reason;
    return DoorFile{.refusal = why};
}

// A refusal by the table, of what stands at the name.
DoorFile judgedNo(int reason, const char* why)
{
    DoorFile door = refused(reason, why);
    door.judged = true;
    return door;
}

// A file with a second name, or one that lost its last name while it was opened, which is no verdict.
DoorFile secondName(const struct stat& facts)
{
    return facts.st_nlink == 0 ? refused(ENOENT, "a file that lost its name")
                               : judgedNo(EMLINK, "a file with a second name");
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

// Why a door function reached nothing, where errno says it, as DoorFile says it.
struct Why {
    const char* refusal;
    bool judged = false;
};

template <typename Door>
Door refusedFor(const Why& why)
{
    Door door;
    door.refusal = why.refusal;
    door.judged = why.judged;
    return door;
}

// Why a walk reached nothing: the walk refuses a link that root did not make with ELOOP, and a file system that an
// account mounted with EXDEV, which are the table's refusals; any other errno is the system's.
Why notReached()
{
    switch (errno) {
    case ELOOP:
        return {"a link that root did not make on the way", true};
    case EXDEV:
        return {"a file system that another account mounted", true};
    default:
        return {"a name that cannot be reached through root's links"};
    }
}

// The very file that the walk reached, opened again through its descriptor so that no name can be swapped in between,
// and never opened at all where it is no regular file or directory. The open does not wait for a lease.
DoorFile openFound(const Rule& rule, const Descriptor& found)
{
    struct stat facts {};
    if (!found)
        return refusedFor<DoorFile>(notReached());
    if (::fstat(found.get(), &facts) != 0)
        return refused(errno, "a file that cannot be looked at");
    // Only where the purpose takes the last name as it stands: a link there, whoever made it, is never followed.
    if (S_ISLNK(facts.st_mode))
        return judgedNo(ELOOP, "a link, where only what stands at the name itself is taken");
    const bool directory = S_ISDIR(facts.st_mode);
    if (!S_ISREG(facts.st_mode) && !(directory && rule.directories))
        return judgedNo(EINVAL, directory ? "a directory" : "no regular file");
    if (!directory && !hasOneName(facts) && !rule.secondNames)
        return secondName(facts);
    // A lock file's other names are judged once its mark is known.
    const bool roots = rule.empty ? facts.st_uid == kRoot : isRootsOwn(facts);
    if ((rule.rootsOnly || directory) && !roots)
        return judgedNo(EACCES, "a file that root did not make there");

    Descriptor file = Descriptor::open(nameThroughDescriptor(found.get()),
                                       (directory ? O_RDONLY | O_DIRECTORY : rule.flags) | O_NONBLOCK);
    struct stat opened {};
    if (!file || ::fstat(file.get(), &opened) != 0) {
        return errno == EWOULDBLOCK ? judgedNo(EWOULDBLOCK, "a file that another account holds a lease on")
                                    : refused(errno, "a file that cannot be opened");
    }
    if (!isSameFile(opened, facts))
        return refused(EINVAL, "a file that was replaced while it was opened");
    if (!directory && !hasOneName(opened) && !rule.secondNames)
        return secondName(opened);
    if (!directory && ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return refused(errno, "a file that cannot be opened");
    return DoorFile{.file = std::move(file), .facts = opened};
}

// The new file that stands at the name now, opened as the rule opens a file.
DoorFile opened(const Rule& rule, Descriptor made, const char* why)
{
    if (!made)
        return refused(errno, why);
    DoorFile door;
    door.file =
        rule.flags == O_RDONLY ? std::move(made) : Descriptor::open(nameThroughDescriptor(made.get()), rule.flags);
    if (!door.file || ::fstat(door.file.get(), &door.facts) != 0)
        return refused(errno, why);
    return door;
}

// A new file of root's at the name, with the content of the file found, never more open than it, and marked.
DoorFile copyInPlace(const Rule& rule, const std::string& path, const DoorFile& found)
{
    const Descriptor source = Descriptor::open(nameThroughDescriptor(found.file.get()), O_RDONLY | O_NONBLOCK);
    const std::optional<FileContent> content = source ? readWholeFile(source) : std::nullopt;
    if (!content)
        return refused(errno, "a file that cannot be read whole");
    Descriptor made;
    if (!replaceAt(walkToDirectory(path), content->bytes(), narrowedBy(newFileRights(kCopyMode), found.facts),
                   Marking::InGroupsFolder, &made))
        return refused(errno, "a name where no new file can be made");
    return opened(rule, std::move(made), "a name where no new file can be made");
}

// The private directories into which a directory at a lock file's name goes. Its account may keep filling it through a
// descriptor that it holds, so each is emptied only as far as the process's share of removals reaches; what is left
// there, or what a crash left, is root's alone, and the next private directory made in the folder goes on with it.
PrivateDirectoryUse movedAsideUse()
{
    return {.prefix = ".moved-aside.", .suffix = {}, .mayRemoveOne = takeOneOfProcessShare};
}

// A directory cannot be replaced by a file, nor removed by its name with what a member put in it: it goes into a new
// private directory of root's beside the lock file's name, where no one else reaches it by name, to be removed with it.
std::optional<PrivateDirectory> movedAside(const PlaceInDirectory& place, const std::string& path)
{
    Descriptor folder{::fcntl(place.directory.get(), F_DUPFD_CLOEXEC, 0)};
    std::optional<PrivateDirectory> aside =
        PrivateDirectory::makeIn(std::move(folder), path.substr(0, path.rfind('/') + 1), movedAsideUse());
    if (aside && ::renameat(place.directory.get(), place.name.c_str(), aside->get(), place.name.c_str()) != 0)
        aside.reset();
    return aside;
}

DoorFile newInPlace(const Rule& rule, const std::string& path, mode_t mode)
{
    const PlaceInDirectory place = walkToDirectory(path);
    Descriptor made;
    bool replaced = replaceAt(place, {}, newFileRights(mode), Marking::InGroupsFolder, &made);
    // What was moved aside goes, without following a link in it or entering a mount, once the new file stands.
    const std::optional<PrivateDirectory> aside =
        !replaced && errno == EISDIR && rule.empty ? movedAside(place, path) : std::nullopt;
    if (aside)
        replaced = replaceAt(place, {}, newFileRights(mode), Marking::InGroupsFolder, &made);
    if (!replaced)
        return refused(errno, "a name where no new file can be made");
    if (rule.empty)
        setRootsMark(made, RootsMark::LockFile);
    return opened(rule, std::move(made), "a name where no new file can be made");
}

// Where root's links lead to a name that is missing, the file is made there, exclusively, as the kernel would make it,
// and marked in a folder that the groups may write.
DoorFile newWhereMissing(const Rule& rule, const std::string& path, mode_t mode)
{
    const WalkEnd end = walkPathOrVacancy(path);
    if (!end.vacant.directory)
        return refused(end.found ? EEXIST : errno, "a name where no new file can be made");
    Descriptor made{::openat(end.vacant.directory.get(), end.vacant.name.c_str(),
                             rule.flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode)};
    struct stat folder {};
    if (made && ::fstat(end.vacant.directory.get(), &folder) == 0 && isGroupsFolder(folder))
        markAsWrittenHere(made);
    if (made && rule.empty)
        setRootsMark(made, RootsMark::LockFile);
    return opened(rule, std::move(made), "a name where no new file can be made");
}

// What the rule makes of the file that stood at the name and was opened.
DoorFile judged(const Rule& rule, const std::string& path, mode_t newMode, const FoundInDirectory& walked,
                DoorFile door)
{
    if (rule.empty) {
        // A lock file that the library made stays whatever other names a member gave it, as a process of root's may
        // hold it and a new one would split the lock; any other file with several names may be another file of root's,
        // and one that lost its name holds no lock. A file that holds anything may be another of root's files that a
        // member moved onto the name, but not in a folder of root's alone, where the groups' entries may only have let
        // them write into root's own lock file: it stays too.
        const bool madeAsLockFile = hasRootsMark(door.file, RootsMark::LockFile);
        if ((!hasOneName(door.facts) && (!madeAsLockFile || door.facts.st_nlink == 0)) ||
            (door.facts.st_size != 0 && !inRootsFolder(walked.holder)))
            return newInPlace(rule, path, newMode);
        if (madeAsLockFile)
            return door;
    }
    const bool protectedLinks = S_ISDIR(door.facts.st_mode) || hardLinksProtected();
    if (!protectedLinks && !holds(rule.unprotected, door.file, door.facts, walked.holder)) {
        const bool everyoneReads = everyAccountMayRead(door.file);
        switch (rule.otherwise) {
        case Otherwise::Refuse:
            break;
        case Otherwise::ReplaceWithNew:
            return newInPlace(rule, path, newMode);
        case Otherwise::CopyWhatEveryoneReads:
            if (everyoneReads)
                return copyInPlace(rule, path, door);
            break;
        case Otherwise::CopyOrNew:
            return everyoneReads ? copyInPlace(rule, path, door) : newInPlace(rule, path, newMode);
        }
        return judgedNo(EACCES, "a file that may be another's name for a file that not everyone may read");
    }
    // A lock file of root's that stands is known as one from now on, whatever names a member gives it later.
    if (rule.empty)
        setRootsMark(door.file, RootsMark::LockFile);
    if (rule.purpose == Purpose::CopyIn &&
        (inRootsFolder(walked.holder) ||
         (hasOneName(door.facts) && (protectedLinks || holds(rule.sendable, door.file, door.facts, walked.holder)))))
        door.copyMark = Mark::WrittenHere;
    return door;
}

// By the rule, what stands at the name, or what takes its place.
DoorFile throughDoor(const Rule& rule, const std::string& path, mode_t newMode)
{
    const bool makes = rule.otherwise == Otherwise::ReplaceWithNew || rule.otherwise == Otherwise::CopyOrNew;
    // A few turns settle a race with another process that makes the missing file, or replaces the one found,
    // meanwhile.
    constexpr int kTurns = 3;
    for (int turn = 1;; ++turn) {
        const FoundInDirectory walked = walkPathToHolder(path, rule.last);
        if (!walked.found && errno == ENOENT && makes) {
            DoorFile made = newWhereMissing(rule, path, newMode);
            if (made || errno != EEXIST || turn == kTurns)
                return made;
            continue;
        }
        DoorFile door = openFound(rule, walked.found);
        if (door)
            return judged(rule, path, newMode, walked, std::move(door));
        if (rule.otherwise != Otherwise::ReplaceWithNew)
            return door;
        // What the table refused at the name goes, whatever it is: the new file takes the last name in the directory
        // that root's links lead to, a member's link there is replaced, never followed, and a directory is moved
        // aside. A file that merely failed to open stays, as another process of root's may hold it; one that lost its
        // name while it was opened is looked for again, as the name may be missing now.
        if (door.judged)
            return newInPlace(rule, path, newMode);
        if (errno != ENOENT || turn == kTurns)
            return door;
    }
}

// Why the walk to the directory that holds the last name failed, as notReached() says it.
Why placeNotReached()
{
    switch (errno) {
    case ENOENT:
    case ENOTDIR:
        return {"no directory on the way"};
    case EISDIR:
        return {"a directory"};
    default:
        return notReached();
    }
}

// Why no new file took the name, where the kernel or the system said so.
Why notMade()
{
    return {errno == EISDIR ? "a directory" : "a name where no new file can be made"};
}

DoorOutcome madeUnless(bool made)
{
    return made ? DoorOutcome{.done = true} : refusedFor<DoorOutcome>(notMade());
}

// The directory that root's links lead to, opened to be read.
struct OpenedDirectory {
    Descriptor directory;
    Why why{nullptr};
};

OpenedDirectory openDirectory(const std::string& path)
{
    const Descriptor found = walkPath(path, LastName::Followed);
    if (!found)
        return {{}, notReached()};
    struct stat facts {};
    if (::fstat(found.get(), &facts) != 0)
        return {{}, {"a file that cannot be looked at"}};
    if (!S_ISDIR(facts.st_mode)) {
        errno = ENOTDIR;
        return {{}, {"no directory", true}};
    }
    Descriptor opened = Descriptor::open(nameThroughDescriptor(found.get()), O_RDONLY | O_DIRECTORY);
    if (!opened)
        return {{}, {"a directory that cannot be opened"}};
    return {std::move(opened)};
}

// The directory of a caller's path, for people, as the caller gave it.
std::string directoryPartOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return std::string{slash == 0 ? "/" : path.substr(0, slash)};
}

} // namespace

DoorFile openThroughDoor(Purpose purpose, const std::string& path)
{
    return throughDoor(ruleFor(purpose), path, kNewLockFileMode);
}

std::optional<std::string> readThroughDoor(const std::string& path)
{
    const DoorFile door = openThroughDoor(Purpose::ReadForCaller, path);
    const std::optional<FileContent> content = door ? readWholeFile(door.file) : std::nullopt;
    return content ? std::optional{std::string{charsOf(content->bytes())}} : std::nullopt;
}

DoorFile appendThroughDoor(const std::string& path, mode_t mode)
{
    return throughDoor(kAppendRule, path, mode);
}

DoorOutcome placeThroughDoor(const std::string& path)
{
    const PlaceInDirectory place = walkToDirectory(path);
    if (!place.directory)
        return refusedFor<DoorOutcome>(placeNotReached());
    // Looked at without entering a file system mounted there, which may never answer: nothing takes its place.
    const std::optional<struct stat> standing = factsOfEntry(place.directory.get(), place.name.c_str());
    if (!standing && errno == EXDEV)
        return DoorOutcome{.refusal = "a file system mounted at the name"};
    if (standing && S_ISDIR(standing->st_mode)) {
        errno = EISDIR;
        return DoorOutcome{.refusal = "a directory"};
    }
    return DoorOutcome{.done = true};
}

DoorOutcome writeThroughDoor(const std::string& path, ByteView content, mode_t mode, Mark mark, Lend lend)
{
    const PlaceInDirectory target = walkToDirectory(path);
    if (!target.directory)
        return refusedFor<DoorOutcome>(placeNotReached());
    const Marking marking = mark == Mark::WrittenHere ? Marking::InGroupsFolder : Marking::None;
    if (lend == Lend::RootsOwnFile) {
        const std::optional<Rights> lent = rightsLentAt(target);
        return madeUnless(replaceAt(target, content, lent ? *lent : newFileRights(mode), marking));
    }
    // A member may move any of root's files onto the name, so root's own file there may only take bits away.
    return madeUnless(replaceAt(target, content, narrowedBy(newFileRights(mode), rootsOwnFileAt(target)), marking));
}

DoorOutcome writeCopyThroughDoor(const std::string& path, ByteView content, mode_t mode,
                                 const std::optional<struct stat>& source, Mark mark)
{
    const PlaceInDirectory target = walkToDirectory(path);
    if (!target.directory)
        return refusedFor<DoorOutcome>(placeNotReached());
    // The file that was read may have lost its name since, to a file moved over it: its bits count all the same.
    return madeUnless(replaceAt(target, content, narrowedBy(newFileRights(mode), source),
                                mark == Mark::WrittenHere ? Marking::InGroupsFolder : Marking::None));
}

DoorOutcome writeThroughPrivateName(const std::string& path, std::string_view name,
                                    const std::function<void(const PrivateName& file)>& write)
{
    PlaceInDirectory place = walkToDirectory(path);
    if (!place.directory)
        return refusedFor<DoorOutcome>(placeNotReached());
    std::optional<PrivateDirectory> directory =
        PrivateDirectory::makeIn(std::move(place.directory), directoryPartOf(path));
    if (!directory)
        return DoorOutcome{.refusal = "a directory where no private directory can be made"};
    write(directory->namesOf(name));
    const bool moved = directory->moveOut(name, place.name);
    const DoorOutcome outcome = moved             ? DoorOutcome{.done = true}
                                : errno == ENOENT ? DoorOutcome{.refusal = "no file that was written to take the name"}
                                                  : refusedFor<DoorOutcome>(notMade());
    // The private directory goes with what is left in it; errno still tells why the file did not move.
    const int reason = errno;
    directory.reset();
    errno = reason;
    return outcome;
}

DoorFile createThroughDoor(const std::string& path, mode_t mode, Existing existing, int flags)
{
    // A few turns settle a race with another process that puts a file at the name meanwhile.
    constexpr int kTurns = 3;
    for (int turn = 0; turn < kTurns; ++turn) {
        const PlaceInDirectory place = walkToDirectory(path);
        if (!place.directory)
            return refusedFor<DoorFile>(placeNotReached());
        if (Descriptor file = createExclusively(place, mode, flags)) {
            if (inGroupsFolder(place.directory))
                markAsWrittenHere(file);
            DoorFile made{.file = std::move(file)};
            if (::fstat(made.file.get(), &made.facts) != 0)
                return refusedFor<DoorFile>(notMade());
            return made;
        }
        if (errno != EEXIST)
            return refusedFor<DoorFile>(notMade());
        if (existing == Existing::Fails)
            return refusedFor<DoorFile>({"a name that is taken"});
        // Whatever stands there goes, a link itself: a directory cannot, and fails with EISDIR.
        if (::unlinkat(place.directory.get(), place.name.c_str(), 0) != 0 && errno != ENOENT)
            return refusedFor<DoorFile>(notMade());
    }
    errno = EEXIST;
    return refusedFor<DoorFile>({"a name that is taken"});
}

DoorOutcome removeThroughDoor(const std::string& path)
{
    const PlaceInDirectory place = walkToDirectory(path);
    if (!place.directory)
        return refusedFor<DoorOutcome>(placeNotReached());
    if (::unlinkat(place.directory.get(), place.name.c_str(), 0) != 0) {
        return DoorOutcome{.refusal = errno == EISDIR   ? "a directory"
                                      : errno == ENOENT ? "a name that is missing"
                                                        : "a name that cannot be removed"};
    }
    return DoorOutcome{.done = true};
}

DoorListing listThroughDoor(const std::string& directory)
{
    const OpenedDirectory opened = openDirectory(directory);
    if (!opened.directory)
        return refusedFor<DoorListing>(opened.why);
    std::optional<DirectoryListing> listing = DirectoryListing::of(opened.directory.get());
    if (!listing)
        return refusedFor<DoorListing>({"a directory that cannot be read"});
    std::vector<DoorEntry> entries;
    while (const std::optional<std::string_view> name = listing->next()) {
        // A safety rule, whatever the road lists: a file system that an account mounted at the name is left out and
        // never asked, as it may never answer.
        const std::string entry{*name};
        if (std::optional<struct stat> facts = factsOfEntry(listing->directory(), entry.c_str()))
            entries.push_back(DoorEntry{.name = entry, .facts = *facts});
    }
    return DoorListing{.entries = std::move(entries)};
}

bool isGroupsFolder(const struct stat& directory)
{
    return S_ISDIR(directory.st_mode) && directory.st_uid == kRoot && (directory.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
           (directory.st_mode & S_ISVTX) == 0;
}

} // namespace rized
