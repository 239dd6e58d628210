// Removing a directory with all that it holds, through descriptors: the one remover of trees in the library. No link
// in the tree is followed, as unlinkat takes a link itself, and no other mount is entered or even looked at, as an
// account's file system may never answer.
#pragma once

#include <functional>
#include <string>

namespace rized {

// Deeper than this nothing is removed: a tree that another account made that deep stays, and the directories above
// what stays are left too.
inline constexpr int kDeepestRemoved = 32;

// Asked before each entry is removed; false stops the removal, and what is left stays. By default all may go.
using MayRemoveOne = std::function<bool()>;

// Removes what the open directory (O_PATH will not do) holds, and what its directories hold.
void removeEntries(int directory, const MayRemoveOne& mayRemoveOne = {});

// Removes the entry `name` of the open directory `parent` and, where it is a directory, what it holds.
void removeTree(int parent, const std::string& name, const MayRemoveOne& mayRemoveOne = {});

// Whether the open directory lies on the same mount as its parent, and is no mount's root.
bool onSameMount(int parent, int directory);

} // namespace rized
