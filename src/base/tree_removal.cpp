// Removing a directory with all that it holds.
#include "base/tree_removal.h"

#include "base/descriptor.h"
#include "base/directory_entry.h"
#include "base/directory_listing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rized {
namespace {

void removeTreeAt(int parent, const char* name, const MayRemoveOne& mayRemoveOne, int depth);

bool removeEntriesAt(int directory, const MayRemoveOne& mayRemoveOne, int depth)
{
    std::optional<DirectoryListing> listing = DirectoryListing::of(directory);
    if (!listing)
        return true;
    while (const std::optional<std::string_view> name = listing->next()) {
        if (mayRemoveOne && !mayRemoveOne())
            return false;
        removeTreeAt(listing->directory(), std::string{*name}.c_str(), mayRemoveOne, depth);
    }
    return true;
}

void removeTreeAt(int parent, const char* name, const MayRemoveOne& mayRemoveOne, int depth)
{
    // A file system mounted at the entry is never asked anything, as it may never answer: it stays, with the entry.
    const std::optional<struct stat> facts = factsOfEntry(parent, name);
    if (!facts)
        return;
    if (!S_ISDIR(facts->st_mode)) {
        ::unlinkat(parent, name, 0);
        return;
    }
    if (depth < kDeepestRemoved) {
        const Descriptor directory = openEntry(parent, name, O_RDONLY | O_DIRECTORY);
        if (directory && onSameMount(parent, directory.get()) &&
            !removeEntriesAt(directory.get(), mayRemoveOne, depth + 1))
            return;
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

} // namespace

void removeEntries(int directory, const MayRemoveOne& mayRemoveOne)
{
    removeEntriesAt(directory, mayRemoveOne, 1);
}

void removeTree(int parent, const std::string& name, const MayRemoveOne& mayRemoveOne)
{
    removeTreeAt(parent, name.c_str(), mayRemoveOne, 0);
}

bool onSameMount(int parent, int directory)
{
    struct statx above {};
    struct statx below {};
    if (::statx(parent, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &above) != 0 ||
        ::statx(directory, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &below) != 0)
        return false;
    if ((below.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 && (below.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0)
        return false;
    return above.stx_dev_major == below.stx_dev_major && above.stx_dev_minor == below.stx_dev_minor;
}

} // namespace rized
