// Reaching what a path names one name at a time, through descriptors, following only the symbolic links that root
// owns. Every link that someone else makes is owned by them, so a link that a member of a management group plants in
// a directory that the groups may write is never followed, wherever it stands in the path.
#pragma once

#include "base/descriptor.h"

#include <string>
#include <string_view>

namespace rized {

// The kernel's own limit of links followed in one path.
inline constexpr int kMostLinksFollowed = 40;

enum class LastName {
    Followed,   // a link of root's at the last name is followed, as on the way
    AsItStands, // the last name is taken as it stands, a link too
};

// An O_PATH descriptor of what the path names. A link owned by anyone but root, one of root's that has a second name,
// one of root's in a directory that others may write where hard links are unprotected (its one name may be a member's
// that outlived root's), or more links than the kernel would follow, fails with ELOOP; a name on the way that is no
// directory with ENOTDIR. Each name is looked up from the descriptor of the directory before it, so that what is
// checked is what is reached: no rename meanwhile can swap it.
Descriptor walkPath(const std::string& path, LastName last);

// What walkPath reaches, with an O_PATH descriptor of the directory that holds it where that is the last name that the
// walk looked up: the directory of root's link's target where the last name is a link that was followed.
struct FoundInDirectory {
    Descriptor found;
    Descriptor holder;
};
FoundInDirectory walkPathToHolder(const std::string& path, LastName last);

// An O_PATH descriptor of the directory that holds the last name of the path, reached as walkPath reaches it, and that
// name, which is neither empty, "." nor "..": a path that ends in one of them fails with EISDIR.
struct PlaceInDirectory {
    Descriptor directory;
    std::string name;
};
PlaceInDirectory walkToDirectory(const std::string& path);

// What walkPath(path, LastName::Followed) reaches. Where only the last name that it looks up is missing, which may be
// the last name of a link of root's, the walk fails with ENOENT and `vacant` holds the directory that it reached and
// that name: where the kernel would create the file. Otherwise `vacant.directory` is empty.
struct WalkEnd {
    Descriptor found;
    PlaceInDirectory vacant;
};
WalkEnd walkPathOrVacancy(const std::string& path);

// The name by which this process reaches a file through its descriptor, as the kernel's proc file system offers it.
std::string nameThroughDescriptor(int descriptor, std::string_view below = {});

// The same for any process of root's, and for any thread of this one, while the calling thread lives: for a name that
// is handed to a program or a library that the caller waits for. Unlike the process's own entry, the calling thread's
// stays when the first thread of the process has ended.
std::string nameThroughCallingThread(int descriptor, std::string_view below = {});

} // namespace rized
