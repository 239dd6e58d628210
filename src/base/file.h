// Whole files and directories. A failure leaves its reason in errno.
#pragma once

#include "base/bytes.h"
#include "base/descriptor.h"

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
// no one but root can put a name: /etc, /sys and /proc. A caller's path, and every name in the folders that the
// management groups may write, is opened, made, replaced, listed or removed only through the door (base/file_door.h);
// there, these may only ask whether a name exists, as that opens no file.

bool fileExists(const std::string& path);

// At most kMostReadWhole bytes: a longer file fails with EFBIG, a regular one once its first 16 KiB are read.
std::optional<std::string> readTextFile(const std::string& path);

// What a file was when it was last read.
struct FileVersion {
    struct stat facts {};
    bool known = false;
};

struct TextIfChanged {
    bool unchanged = false;
    std::optional<std::string> text; // where it changed: its text, or nothing where it could not be read
};

// The file is looked at by its name, and opened and read as readTextFile() reads it only where it is not the file that
// `version` describes, unchanged; `version` then describes what was read. A file that changed less than two seconds
// before it was read, or that another host serves, is never taken as unchanged: a change within the same tick of the
// file system's clock would not show, nor would one made on the server.
TextIfChanged readTextFileIfChanged(const std::string& path, FileVersion& version);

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

// A C stream over the descriptor, which it then owns, so that the writers of streams can use the helpers above. `mode`
// is as fdopen(3) takes it and must agree with the descriptor's flags. On failure the descriptor is closed.
Stream streamOver(Descriptor file, std::string_view mode);

} // namespace rized
