// The one way in to a name that another account may have arranged: a path that a caller gave, wherever it lies, and
// every name in the folders that the management groups may write. The door walks the name through root's links alone,
// opens what it reaches, looks at what it opened and decides by one table what each purpose may take; the road then
// works on the descriptor and never on the path again. Nothing else opens, replaces or gives entries to such a name.
#pragma once

#include "base/bytes.h"
#include "base/descriptor.h"

#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace rized {

class PrivateName;

// What a road does with the name. Each purpose is one row of the door's table, the same on every road.
enum class Purpose {
    // What is flashed, downloaded, imported, verified, handed to a closed library, applied, or read as a state file.
    ReadForCaller,
    // What goes on to a peer, to the groups or into a file that any account may read.
    Send,
    // The same, from a folder where the library's own files may go too.
    SendOrWrittenHere,
    // Read as for a caller, to be copied into a folder that the groups may write.
    CopyIn,
    // A file or directory that is given the groups' entries.
    GiveEntries,
    // The same for a name whose link, even root's, is never followed: what stands at the name itself is given the
    // entries, or nothing. A member may move any of root's links among the groups' folders to such a name.
    GiveEntriesAtName,
    // The same for a lock file, which is taken as Lock takes it: whatever else stands there is first replaced by a new
    // lock file of root's (a directory goes into a private directory of root's in the same folder, and is removed
    // from there within the process's share).
    GiveEntriesToLockFile,
    // A lock file that is locked: root's own file with one name, empty unless it stands in a directory of root's alone
    // (where only the groups' entries let anyone write into it), or else, as above, a new lock file of root's. Only
    // what the table refuses is replaced: a lock file that merely fails to open, as the system fails it, stays, since
    // another process of root's may hold it, and the failure is given back.
    Lock,
    // A file or directory whose groups' entries are taken away.
    TakeEntries,
    // The same for a name whose link, even root's, is never followed (see GiveEntriesAtName).
    TakeEntriesAtName,
};

// Whether a new file carries the mark of what the library wrote in a folder that the groups may write (see
// markAsWrittenHere).
enum class Mark { WrittenHere, None };

// What the door gave: the open file, or why there is none (errno says so too). `copyMark` tells a copy of a file
// opened to be copied in whether it may carry the mark: only where the file itself could have been sent. `judged`
// tells a refusal by the table, of what stands at the name (a link that root did not make, no regular file, a second
// name, a file that the purpose may not take, a lease of another account's), from a name that is missing, a file that
// changed while it was opened, or a failure of the system (a security module's EACCES, EMFILE): there errno is as the
// system gave it.
struct DoorFile {
    Descriptor file;
    Mark copyMark = Mark::None;
    const char* refusal = nullptr; // for the log: what stood at the name
    struct stat facts {};          // of the file opened
    bool judged = false;           // refused by the table

    explicit operator bool() const { return static_cast<bool>(file); }
};

// Opens the name for the purpose, by the table. A regular file is opened for reading, a directory (which only the
// purposes of entries take) as one; for GiveEntries and GiveEntriesAtName, where hard links are unprotected and what
// stands at the name may be another file's name that outlived its first, a new file of root's with the same content
// takes its place and is what is given. Refusals: ELOOP for a link that root did not make, or for any link at the name
// where the purpose takes the name as it stands, EINVAL for what is no regular file (never opened, nor waited on),
// EMLINK for a file with a second name where the purpose takes none, EACCES for a file that the purpose may not take
// where hard links are unprotected, EWOULDBLOCK for a file that another account holds a lease on, EFBIG for one larger
// than anything the library reads whole.
DoorFile openThroughDoor(Purpose purpose, const std::string& path);

// A new lock file of root's is made with the mode that the lock files of every release have.
inline constexpr mode_t kNewLockFileMode = S_IRWXU;

// Opened for reading for the caller (see Purpose::ReadForCaller) and read whole, within the bound of whole files.
std::optional<std::string> readThroughDoor(const std::string& path);

// A log, opened to be appended to (O_WRONLY | O_APPEND): root's regular file with one name, reached through root's
// links alone. Where hard links are unprotected, a file that the library did not mark, in a directory that others may
// write, may be any file of root's that a member named there, so a new file of root's takes its place, with its content
// where every account may read it. Where the name is missing, the file is made there, exclusively, with `mode`, and
// marked in a folder that the groups may write; where root's links lead to a missing name, it is made there, never
// through a further link.
DoorFile appendThroughDoor(const std::string& path, mode_t mode);

// What a new file takes over from what stands at the name, beside the rule that it may only be narrowed.
enum class Lend {
    Nothing,
    // Root's own regular file with one name lends its group, its permission bits and its access list: only for a
    // name in a directory that only the administrators may write, where no member put a file.
    RootsOwnFile,
};

// What the door did where it writes, makes, removes or lists at a name: done, or why not (errno says so too), as
// DoorFile says it. `judged` tells a refusal by the table of what stands on the way (a link that root did not make) or,
// for a listing, at the name (no directory), from a name that cannot be reached, a directory that the kernel will not
// let a file replace, or a failure of the system, where errno is as the system gave it.
struct DoorOutcome {
    bool done = false;
    const char* refusal = nullptr; // for the log: what stood on the way or at the name
    bool judged = false;           // refused by the table

    explicit operator bool() const { return done; }
};

// Whether a new file can take the name: the directory that root's links lead to is reached, and neither a directory
// nor a file system that someone mounted stands at the last name, which is never asked. Nothing is made or opened
// there, so a road can say so before it does any work for the file.
DoorOutcome placeThroughDoor(const std::string& path);

// Writes a new file of root's and moves it onto the name, in place of whatever stands there, which is never written
// through: a file that a caller names to be written, or a copy into the groups' folders. Root's own regular file with
// one name at the name may only take permission bits away from `mode` less the umask (or lends its rights, see Lend).
// The new file carries the mark where `mark` asks for it and it stands in a folder that the groups may write; anywhere
// else no file is marked.
[[nodiscard]] DoorOutcome writeThroughDoor(const std::string& path, ByteView content, mode_t mode,
                                           Mark mark = Mark::WrittenHere, Lend lend = Lend::Nothing);

// The same for content made from a file that was read (see Purpose::CopyIn): only `source`, the facts of that file as
// it was read, may take bits away, and where none was read `mode` less the umask stands. `mark` is the source's
// copyMark.
[[nodiscard]] DoorOutcome writeCopyThroughDoor(const std::string& path, ByteView content, mode_t mode,
                                               const std::optional<struct stat>& source, Mark mark);

// Where another library, which opens the files that it writes by their names, writes one for a caller: `write` is
// called with the private name `name` in a private directory of root's alone (see PrivateDirectory) made in the
// directory that root's links lead to, and whatever it leaves under that name then moves onto the last name of the
// path, in place of whatever stands there, as a new file of root's (see PrivateDirectory::moveOut), whatever `write`
// did: its file may be all there will be. Where no private directory can be made there, `write` is not called. Done
// where the file took the name.
DoorOutcome writeThroughPrivateName(const std::string& path, std::string_view name,
                                    const std::function<void(const PrivateName& file)>& write);

// What a new file does where the name is taken.
enum class Existing {
    Fails,    // with EEXIST, whatever stands there, a link among them
    Replaced, // whatever stands there goes, a link itself and never what it leads to; a directory fails with EISDIR
};

// A new file, created exclusively in the directory that root's links lead to, with `mode` as the kernel applies it,
// opened with `flags` (O_WRONLY by default), and marked in a folder that the groups may write.
DoorFile createThroughDoor(const std::string& path, mode_t mode, Existing existing = Existing::Fails,
                           int flags = O_WRONLY);

// Removes the last name of the path from the directory that root's links lead to: a link itself, never what it leads
// to. A directory fails with EISDIR.
[[nodiscard]] DoorOutcome removeThroughDoor(const std::string& path);

// A name in a directory, and what stands there, a link looked at as itself.
struct DoorEntry {
    std::string name;
    struct stat facts {};
};

// What a listing gave: the entries, or why there are none, as DoorOutcome says it.
struct DoorListing {
    std::optional<std::vector<DoorEntry>> entries;
    const char* refusal = nullptr;
    bool judged = false;

    explicit operator bool() const { return entries.has_value(); }
};

// The names in the directory that root's links lead to, without "." and "..", in the order that the directory yields
// them, each with what stands there. A name removed while the directory is read is left out, and so, whatever the road,
// is one where a file system is mounted, which is never asked.
DoorListing listThroughDoor(const std::string& directory);

// Whether a directory is one of the folders that the management groups may write: root's, writable by its group or
// an entry of its access list, and by no one else. What the library writes there is marked.
bool isGroupsFolder(const struct stat& directory);

} // namespace rized
