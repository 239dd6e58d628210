// Places that only root may reach: a directory of root's alone in a folder that others may write, and a copy in
// memory. A name there leads to root's own file wherever it stands, so that another library that opens files by their
// names can neither be led through a link nor made to wait on a FIFO that someone else left there, and no other account
// can fill the room that the file needs or reach by name what root moved out of a shared name.
#pragma once

#include "base/bytes.h"
#include "base/descriptor.h"
#include "base/tree_removal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rized {

/// The two names of a file that root alone can reach. Only a PrivateDirectory or a PrivateCopy gives them out.
class PrivateName {
public:
    /// What to hand on: no rename of a directory, or of any directory above it, can point it elsewhere. It leads
    /// there while the thread that asked for it lives.
    const std::string& reached() const { return reached_; }
    /// Where a person finds it while it is there.
    const std::string& shown() const { return shown_; }

private:
    friend class PrivateDirectory;
    friend class PrivateCopy;
    PrivateName(std::string reached, std::string shown) : reached_{std::move(reached)}, shown_{std::move(shown)} {}

    std::string reached_;
    std::string shown_;
};

/// What sets one use of private directories apart from another's.
struct PrivateDirectoryUse {
    /// A name is the prefix, letters that no account can guess, and the suffix. A private directory is known by root's
    /// mark, whatever it is named; the form of the name shows one where the file system keeps no such mark.
    std::string_view prefix = ".private.";
    std::string_view suffix = ".part"; // so that it reads as unfinished, like a partial core file
    /// Whether a make first removes what calls that ended without their clean-up left in the folder. A use that looks
    /// for those at a time of its own lists them with PrivateDirectory::leftIn() and removes them with removeLeft().
    bool removesLeftAtMake = true;
    /// Asked before each entry is removed where a directory is emptied, its own or one that was left; false leaves the
    /// rest in root's directory, for a later removal to go on with. By default all may go.
    MayRemoveOne mayRemoveOne;
};

/// A new directory of root's alone, in a folder that others may write, removed with whatever is in it when its owner
/// goes. It holds a file lock while it is in use, so that a removal of what was left passes it by, and it carries
/// root's mark, which no other account can put on a directory of its own and which it keeps whatever it is renamed to.
class PrivateDirectory {
public:
    /// Made in `parent`, a descriptor of a directory (O_PATH will do), whose name `shownParent` is for people. What a
    /// call that ended without its clean-up left there is removed first, where the use says so. Fails, with errno,
    /// when the directory cannot be made, or when what is then found under its name is not root's alone (EPERM);
    /// nothing of it is left then.
    static std::optional<PrivateDirectory> makeIn(Descriptor parent, std::string shownParent,
                                                  PrivateDirectoryUse use = {});

    PrivateDirectory(PrivateDirectory&&) = default;
    PrivateDirectory& operator=(PrivateDirectory&&) = delete;
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    ~PrivateDirectory();

    /// The open directory, for the calls that make, look at or move its files through it.
    int get() const { return directory_.get(); }

    PrivateName namesOf(std::string_view name) const;

    /// Moves the file `name` to `target` in the directory that holds this one, in place of whatever stands there: a
    /// link or a FIFO there is replaced, never followed or opened. The file goes as a new file of root's (see
    /// settleAsNewFile in base/replacement.h), with the mark of what the library wrote (see markAsWrittenHere) where
    /// this one stands in a folder of the groups' (see isGroupsFolder); root's own regular file with one name at the
    /// target may only take bits away from it. Anything but a regular file with one name stays where it is.
    [[nodiscard]] bool moveOut(std::string_view name, const std::string& target) const;

    /// A new file `name` in here that only root may read, holding `content`.
    [[nodiscard]] bool putFile(std::string_view name, ByteView content) const;

    /// The names of root's directories alone in the open folder `parent`, which may be private directories that were
    /// left or that are in use: for removeLeft(), which tells them apart. Only the folder is read, so it may be listed
    /// at a time when the removal would be too slow.
    static std::vector<std::string> leftIn(int parent);

    /// Removes the directory `name` of the open folder `parent`, with what is in it as far as the use lets it, where it
    /// is still one of root's private directories (by its mark, or by the use's form of name) and no one holds it.
    static void removeLeft(int parent, const std::string& name, const PrivateDirectoryUse& use);

private:
    PrivateDirectory(Descriptor parent, std::string shownParent, std::string name, Descriptor directory,
                     PrivateDirectoryUse use);

    Descriptor parent_;
    std::string shownParent_;
    std::string name_;
    Descriptor directory_; // locked while it is in use, so that a clean-up elsewhere leaves it alone
    PrivateDirectoryUse use_;
};

/// A file in root's own memory, which no other account can open, fill or put a link in place of. It is gone with the
/// last descriptor of it: nothing is left when a call ends, however it ends.
class PrivateCopy {
public:
    /// A copy of `content`, which nobody can change once it is made.
    static std::optional<PrivateCopy> of(ByteView content);
    /// A copy of what is read from `source`, while that holds no more than `most` bytes: a file that is larger, or
    /// that reads longer, gives nothing (with EFBIG), and so does one that does not hold the size that it had when it
    /// was looked at, as one that grows or is cut short while it is read (with EIO).
    static std::optional<PrivateCopy> readFrom(const Descriptor& source, uint64_t most);

    PrivateName name() const;
    /// A name below the copy, which leads to no file and where none can be made: a file has no entries.
    PrivateName nameOfNothing() const;

private:
    explicit PrivateCopy(Descriptor file) : file_{std::move(file)} {}
    static std::optional<PrivateCopy> make();
    bool seal() const;

    Descriptor file_;
};

/// Removes the private directories that stand in the directory, with what is in them: those that an interrupted call
/// left, and those of a call under way. A private directory is known by root's mark, whatever it is named now.
void removeAbandonedPrivateDirectories(const std::string& directory);

/// The same for those that no call holds: what calls that ended without their clean-up left, as a crash leaves it.
void removeLeftPrivateDirectories(const std::string& directory);

} // namespace rized
