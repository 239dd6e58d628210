// The one way in to a name that another account may have arranged: a path that a caller gave, wherever it lies, and
// every name in the folders that the management groups may write. The door walks the name through root's links alone,
// opens what it reaches, looks at what it opened and decides by one table what each purpose may take; the road then
// works on the descriptor and never on the path again. Nothing else opens, replaces or gives entries to such a name.
#pragma once

#include "base/bytes.h"
#include "base/descriptor.h"

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace rized {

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
    // The same for a lock file: whatever else stands there is first replaced by a new lock file of root's.
    GiveEntriesToLockFile,
    // A file or directory whose groups' entries are taken away.
    TakeEntries,
};

// Whether a new file carries the mark of what the library wrote in a folder that the groups may write (see
// markAsWrittenHere).
enum class Mark { WrittenHere, None };

// What the door gave: the open file, or why there is none (errno says so too). `copyMark` tells a copy of a file
// opened to be copied in whether it may carry the mark: only where the file itself could have been sent.
struct DoorFile {
    Descriptor file;
    Mark copyMark = Mark::None;
    const char* refusal = nullptr; // for the log: what stood at the name

    explicit operator bool() const { return static_cast<bool>(file); }
};

// Opens the name for the purpose, by the table. A regular file is opened for reading, a directory (which only the
// purposes of entries take) as one; for GiveEntries, where hard links are unprotected and what stands at the name
// may be another file's name that outlived its first, a new file of root's with the same content takes its place and
// is what is given. Refusals: ELOOP for a link that root did not make, EINVAL for what is no regular file (never
// opened, nor waited on), EMLINK for a file with a second name where the purpose takes none, EACCES for a file that
// the purpose may not take where hard links are unprotected, EWOULDBLOCK for a file that another account holds a
// lease on, EFBIG for one larger than anything the library reads whole.
DoorFile openThroughDoor(Purpose purpose, const std::string& path);

// Writes a new file of root's and moves it onto the name, in place of whatever stands there, which is never written
// through: a file that a caller names to be written, or a copy into the groups' folders. Root's own regular file with
// one name at the name may only take permission bits away from `mode` less the umask. The new file carries the mark
// where `mark` asks for it and it stands in a folder that the groups may write; anywhere else no file is marked.
[[nodiscard]] bool writeThroughDoor(const std::string& path, ByteView content, mode_t mode,
                                    Mark mark = Mark::WrittenHere);

// Whether a directory is one of the folders that the management groups may write: root's, writable by its group or
// an entry of its access list, and by no one else. What the library writes there is marked.
bool isGroupsFolder(const struct stat& directory);

} // namespace rized
