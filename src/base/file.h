// Whole files and directories. A failure leaves its reason in errno.
#pragma once

#include "base/bytes.h"
#include "base/descriptor.h"
#include "base/file_door.h"
#include "base/ownership.h"
#include "base/path_walk.h"

#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace rized {

// ---- Root's own trees ----
//
// These follow every link, as the kernel does, and take whatever kind of file they find. They are only for paths where
// no one but root can put a name: /etc, /sys and /proc. A file under the install directory is opened, made or replaced
// only through the guarded helpers below; there, these may only ask whether a name exists or which names a directory
// holds, as that opens no file.

bool fileExists(const std::string& path);

// At most kMostReadWhole bytes: a longer file fails with EFBIG, a regular one before any of it is read.
std::optional<std::string> readTextFile(const std::string& path);

// Creates or truncates the file in place. `mode` applies to a new file.
[[nodiscard]] bool writeFile(const std::string& path, ByteView content, mode_t mode);

// Writes a temporary file beside `path` and renames it, so that a reader, a crash or a full disk meets either the old
// content or the new. A symbolic link keeps pointing at the file. The copy is root's. Only root's own regular file
// with one name lends it its group, its permission bits (never a set-user-ID, set-group-ID or sticky bit) and its
// access list; otherwise it is in root's group, with `mode` less the umask and no access entry, whatever the
// directory's default access list says.
[[nodiscard]] bool replaceFile(const std::string& path, ByteView content, mode_t mode);

// The names in a directory, without "." and "..", sorted.
std::optional<std::vector<std::string>> listDirectory(const std::string& path);

// ---- Directories that the management groups may write ----
//
// For opening a file by its path as root, where the management groups may write some of the directories (the install
// directory, Dump/, RMRepository/, config/ and misc/) and a member could plant a link, a FIFO, a device or a second
// name of another file under a name that the library opens next. The path is walked one name at a time: a symbolic
// link that root owns is followed, wherever it stands, and one that anyone else owns fails with ELOOP, wherever it
// stands. Only a regular file is taken: anything else fails at once with EINVAL, is never waited on, and a device is
// never opened. Nor is a file waited on that another account holds a lease on: the open fails at once with
// EWOULDBLOCK. A regular file with more than one name may be any file of the host, so it is only ever read: an open
// that would write through it (O_WRONLY, O_RDWR, O_APPEND or O_TRUNC) fails with EMLINK. The file that is checked is
// the file that is opened.

// An existing regular file, opened with these flags (O_RDONLY, O_WRONLY or O_RDWR, with O_APPEND or O_TRUNC).
Descriptor openRegularFile(const std::string& path, int flags);
// The same, but a link at the last name is not followed, whoever made it, and a file with a second name fails with
// EMLINK however it is opened: for what is handed to another host.
Descriptor openRegularFileAtName(const std::string& path, int flags);
// Which files go on from a folder that the groups may write where hard links are unprotected: only those that every
// account may read already, or also those that the library itself wrote there.
enum class Origin { EveryoneReads, OrWrittenHere };
// For what goes on from a folder that the groups may write to readers whom root does not choose: to any peer, to the
// groups, or into a file that anyone may read. Opened for reading as openRegularFileAtName opens it, or with
// LastName::Followed through a link of root's at the last name, and with one name only. A member may move any of
// root's files among those folders, and where hard links are unprotected may give any file of the host a name there
// that outlives its first, so there the file must be one that every account may read already, by the permission bits
// and the access entries (see everyAccountMayRead), or one that the library wrote there where `origin` says so
// (EACCES otherwise).
Descriptor openToPassOn(const std::string& path, LastName last, Origin origin = Origin::EveryoneReads);
// A file that the caller names to be copied into a folder that the groups may write, opened for reading as
// openRegularFile opens it, and whether its copy may carry the mark of what the library wrote there (see
// markAsWrittenHere). Where the file stands in a directory that only root may write, no other account put it under its
// name. Anywhere else, where hard links are unprotected, the name may be a member's for any file of the host, so its
// copy is marked only where the file itself may go on: every account may read it, or the library wrote it. Through a
// link of root's at the last name only the file itself counts.
struct CopySource {
    Descriptor file;
    Mark copyMark = Mark::None;
};
CopySource openToCopy(const std::string& path);
// A new file, created exclusively in the directory that the path leads to: a name that is taken, by a link or anything
// else, fails with EEXIST. It is marked as written here (see markAsWrittenHere).
Descriptor createNewFile(const std::string& path, mode_t mode, int flags = O_WRONLY);
// The regular file that the path leads to, opened as openRegularFile opens it, or else a new one with `mode`. Where
// root's links lead to a name that is missing, the file is created there, as the kernel would create it, exclusively
// and in the directory that the walk reached: never through a further link.
Descriptor openOrCreateFile(const std::string& path, int flags, mode_t mode);
// For appending, as a log is: openOrCreateFile with O_WRONLY | O_APPEND.
Descriptor openForAppend(const std::string& path, mode_t mode);
// Read whole as readWholeFile reads it: a file larger than kMostReadWhole, or one that changes size while it is read,
// fails, and leaves its reason in errno.
std::optional<std::string> readRegularFile(const std::string& path);
// Writes a temporary file beside the name, created exclusively, and renames it over the name: whatever stood there, a
// link among them, is replaced and never written through. A member may move any of root's files there, so the copy is
// never more open than `mode` less the umask (077 where the kernel does not tell it): it is root's, in root's group,
// with no access entry, and root's own regular file with one name at the name may only take permission bits away. The
// temporary file is only root's to open until the rights are set, and its name cannot be guessed; where the tries of
// names run out, the call fails with EEXIST. The new file is marked as written here (see markAsWrittenHere) unless
// `mark` says otherwise, as are those of the two below.
[[nodiscard]] bool replaceFileAtName(const std::string& path, ByteView content, mode_t mode,
                                     Mark mark = Mark::WrittenHere);
// The same, for a name in the install directory itself, which only the administrators, who may be root, can write:
// root's own regular file with one name at the name lends the new file its group, its permission bits and its access
// list, as replaceFile lends them in root's own trees; anything else lends nothing.
[[nodiscard]] bool replaceRootsFileAtName(const std::string& path, ByteView content, mode_t mode);
// The same as replaceFileAtName, for content made from a file that was read: only `source`, the facts of that regular
// file as it was read, may take bits away, and where none was read `mode` less the umask stands.
[[nodiscard]] bool replaceFileMadeFrom(const std::string& path, ByteView content, mode_t mode,
                                       const std::optional<struct stat>& source);
// The same, giving the new file opened for reading, so that what is done to it next reaches that file and no other
// that was put at the name since.
Descriptor replaceFileMadeFromAndOpen(const std::string& path, ByteView content, mode_t mode,
                                      const struct stat& source);

// Gives the regular file that root has just made, with one name, the rights of a new file of root's: root's group, no
// access entry (whatever the directory's default access list put on it), and `mode` less the umask, less too every bit
// that the file does not have already. Fails with EINVAL for anything but such a file.
[[nodiscard]] bool settleAsNewFile(const Descriptor& file, mode_t mode);

// A C stream over the descriptor, which it then owns, so that the writers of streams can use the helpers above. `mode`
// is as fdopen(3) takes it and must agree with the descriptor's flags. On failure the descriptor is closed.
Stream streamOver(Descriptor file, std::string_view mode);

} // namespace rized
