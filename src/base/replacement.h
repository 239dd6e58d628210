// A new file of root's moved onto a name, in place of whatever stands there, and the rights that such a file takes:
// what the door and the writers of root's own trees make their new files with.
#pragma once

#include "base/bytes.h"
#include "base/descriptor.h"
#include "base/ownership.h"
#include "base/path_walk.h"

#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace rized {

// The rights that a new file is given.
struct Rights {
    gid_t group = kRootGroup;
    mode_t mode = 0;
    Bytes accessList; // as the kernel keeps it; empty where there is none
};

// What a new file of root's gets: root's group, `mode` less the umask, and no access entry.
Rights newFileRights(mode_t mode);

// A file may only take bits away, never add one, nor a group or an entry: `file`, where it is a regular file, narrows
// the rights to the bits that it has.
Rights narrowedBy(Rights rights, const std::optional<struct stat>& file);

// The facts of the file at the name, where it is root's own regular file with one name. A member could have put any
// other file there with any mode and entries, or given a set-user-ID program of root's a second name there.
std::optional<struct stat> rootsOwnFileAt(const PlaceInDirectory& place);

// All the rights of root's own regular file with one name at the name: its group, its permission bits (never a
// set-user-ID, set-group-ID or sticky bit) and its access list. Nothing where anything else stands there, or where its
// access list cannot be read: it is not half lent.
std::optional<Rights> rightsLentAt(const PlaceInDirectory& place);

// Gives the open file the rights. Whoever made the directory chose its default access list, which has put entries on
// the file as it was made: they go, and only the given entries stand.
[[nodiscard]] bool takeRights(const Descriptor& file, const Rights& rights);

// Gives the regular file that root has just made, with one name, the rights of a new file of root's, less every bit
// that the file does not have already, and less every bit that `standing` (see rootsOwnFileAt), the file whose name it
// is to take, does not have. Fails with EINVAL for anything but such a file.
[[nodiscard]] bool settleAsNewFile(const Descriptor& file, mode_t mode,
                                   const std::optional<struct stat>& standing = std::nullopt);

// Whether the open directory is one of the folders that the groups may write (see isGroupsFolder).
bool inGroupsFolder(const Descriptor& directory);

// A new file, created exclusively under the name in the directory: a name that is taken, by a link or anything else,
// fails with EEXIST and is never followed.
Descriptor createExclusively(const PlaceInDirectory& place, mode_t mode, int flags);

// Whether the new file carries the mark of what the library wrote (see markAsWrittenHere): never, or where it stands in
// a folder that the groups may write.
enum class Marking { None, InGroupsFolder };

// Writes `content` to a temporary file beside the name, gives it the rights and renames it over the name: whatever
// stood there, a link among them, is replaced and never written through, and a reader, a crash or a full disk meets
// either the old content or the new. The temporary file is only root's to open until the rights are set, and its name
// cannot be guessed; where the tries of names run out, the call fails with EEXIST. Where `made` is given, it then holds
// the new file, opened for reading, so that what is done to it next reaches that file and no other.
[[nodiscard]] bool replaceAt(const PlaceInDirectory& target, ByteView content, const Rights& rights, Marking marking,
                             Descriptor* made = nullptr);

} // namespace rized
