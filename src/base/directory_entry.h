// An entry of an open directory, opened or looked at without following a link and without entering a file system
// mounted there: an account's file system may never answer, so no request ever reaches one.
#pragma once

#include "base/descriptor.h"

#include <optional>
#include <sys/stat.h>

namespace rized {

// Whether a file system is mounted at the entry, asked without a request to it: only what the kernel keeps of the
// entry is read. Nothing, with errno, when the entry cannot be looked at.
std::optional<bool> isMountPoint(int directory, const char* name);

// Opens the entry without following a link, and without entering anything mounted at it, which fails with EXDEV. With
// O_PATH the entry itself is opened, whatever it is, and nothing of it is asked.
Descriptor openEntry(int directory, const char* name, int flags);

// What openEntry() finds at the entry: what it is, or nothing with errno (EXDEV for a mount).
std::optional<struct stat> factsOfEntry(int directory, const char* name);

// Whether `found`, which was looked up in `directory`, is the root of a file system that an account other than root
// mounted, as FUSE lets any account mount one over a directory or a file that it may write: such a file system may
// never answer, and says what it likes of its files, of their owners and of its links. Only what the kernel keeps of
// the two and its record of mounts are read; the file system itself is never asked. Where that record cannot be read, a
// file system mounted there counts as an account's.
bool isAccountsFileSystem(int directory, int found);

} // namespace rized
