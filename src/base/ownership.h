// Who put a file where it stands, and who may read it: the facts by which root decides what it takes on trust. Every
// guard of the library that asks one of these questions asks it here.
#pragma once

#include "base/descriptor.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace rized {

// The account that the library runs as, and the only one whose files and links it takes on trust.
inline constexpr uid_t kRoot = 0;
// Root's own group, which root's new files are in.
inline constexpr gid_t kRootGroup = 0;

// Where the kernel leaves hard links unprotected, a member of a management group can give any file of the host, or a
// link of root's, a second name in a folder that the groups may write; where it protects them, only an owner can. So
// a file or a link has been put under its name by root, as far as the file itself can tell, only while it has one name.
bool hasOneName(const struct stat& facts);

// Whether the two are one file: the same inode of the same file system.
bool isSameFile(const struct stat& one, const struct stat& other);

// Root's, and put under its name by root: a directory, which has no second name, by its owner alone; anything else
// with one name.
bool isRootsOwn(const struct stat& facts);

// Root's own, and no other account may change what it holds: neither its group nor the others may write it.
bool isRootsAlone(const struct stat& facts);

// Root's own directory that no other account may list, enter or write.
bool isPrivateDirectory(const struct stat& facts);

// Root's own regular file that no other account may open: no group or other bits, which an access list's mask also
// shows.
bool isPrivateFile(const struct stat& facts);

// Whether the kernel keeps an account from giving a second name to a file that it neither owns nor may write. The
// setting is read each time, as an administrator may change it while the host runs; one that cannot be read, or holds
// anything but 1, counts as no protection.
bool hardLinksProtected();

// Whether every account of the host may read the open file already: its owner, its group and the others have the read
// bit, and no access entry (nor the mask that limits the named ones) takes reading from anyone. A file whose access
// list cannot be read counts as one that not everyone may read.
bool everyAccountMayRead(const Descriptor& file);

// The marks that root puts on what the library made. Only a process with the privilege to administer the host may set
// or even read one, so no other account can put it on a file of its own, nor copy it with the file; every name of the
// file shares it. Where the file system keeps no such mark, nothing is marked, and nothing reads as marked.
enum class RootsMark {
    WrittenHere,      // a file that the library wrote in a folder that the groups may write
    LockFile,         // one of the library's lock files, made or taken by it
    PrivateDirectory, // a directory of root's alone in a shared folder
};
void setRootsMark(const Descriptor& file, RootsMark mark);
bool hasRootsMark(const Descriptor& file, RootsMark mark);

// Marks a file that the library writes, in a folder that the groups may write, as one that it wrote there itself; no
// other account can set the mark, nor move it to another file.
void markAsWrittenHere(const Descriptor& file);
// Whether the library wrote the open file at a place of its own. A second name that a member gave any other file of
// the host never carries the mark.
bool wasWrittenHere(const Descriptor& file);

} // namespace rized
