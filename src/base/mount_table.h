// The kernel's record of what is mounted where, as the calling thread sees it. Reading it asks no mounted file system,
// so it tells of one that never answers as of any other.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rized {

// One line of the record: "id parent major:minor root point options [tags] - type source options". Texts are as the
// record writes them, which shows a blank, a tab, a newline or a backslash in a name as an octal escape.
struct Mount {
    std::string device;  // "major:minor"
    std::string point;   // where it is mounted
    std::string type;    // "fuse.name" for a FUSE file system, its name chosen by whoever mounted it
    std::string options; // the file system's own, comma-separated
};

// Every mount that the calling thread sees, the first mounted first: a mount namespace of its own may see others than
// the process's first thread. Nothing, with errno, where the record cannot be read.
std::optional<std::vector<Mount>> readMountTable();

} // namespace rized
