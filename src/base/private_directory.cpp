// Making, filling, emptying and removing directories that only root may write.
#include "base/private_directory.h"

#include "base/file.h"
#include "base/ownership.h"
#include "base/path_walk.h"
#include "base/random_name.h"
#include "base/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace rized {
namespace {

constexpr int kTurns = 3; // for a name that is taken: a fresh one is drawn each time
constexpr const char* kPrefix = ".private.";
constexpr const char* kSuffix = ".part"; // so that it reads as unfinished, like a partial core file
constexpr mode_t kPrivateFileMode = 0600;

// The parent may be a directory that others write, so the name must not be one that they can take beforehand.
std::optional<std::string> freshName()
{
    const std::optional<std::string> letters = unguessableLetters();
    if (!letters)
        return std::nullopt;
    return formatText("%s%d.%s%s", kPrefix, ::getpid(), letters->c_str(), kSuffix);
}

// Only root may write it, so whatever is in it is root's.
bool isPrivate(const Descriptor& directory)
{
    struct stat facts {};
    return ::fstat(directory.get(), &facts) == 0 && isPrivateDirectory(facts);
}

void empty(const Descriptor& directory)
{
    for (const std::string& name :
         listDirectory(nameThroughDescriptor(directory.get())).value_or(std::vector<std::string>{}))
        ::unlinkat(directory.get(), name.c_str(), 0);
}

} // namespace

std::optional<PrivateDirectory> PrivateDirectory::makeIn(Descriptor parent, std::string shownParent)
{
    for (int turn = 0; turn < kTurns; ++turn) {
        std::optional<std::string> name = freshName();
        if (!name)
            return std::nullopt;
        if (::mkdirat(parent.get(), name->c_str(), S_IRWXU) != 0) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        // Someone may have put a directory of their own under the name since.
        Descriptor directory{::openat(parent.get(), name->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        if (!directory || !isPrivate(directory)) {
            errno = EPERM;
            return std::nullopt;
        }
        return PrivateDirectory{std::move(parent), std::move(shownParent), std::move(*name), std::move(directory)};
    }
    errno = EEXIST;
    return std::nullopt;
}

PrivateDirectory::PrivateDirectory(Descriptor parent, std::string shownParent, std::string name, Descriptor directory)
    : parent_{std::move(parent)}, shownParent_{std::move(shownParent)}, name_{std::move(name)}, directory_{std::move(
                                                                                                    directory)}
{
}

PrivateDirectory::~PrivateDirectory()
{
    if (!directory_)
        return;
    empty(directory_);
    // By name: had someone moved the directory away, this finds theirs, and only an empty one is removed.
    ::unlinkat(parent_.get(), name_.c_str(), AT_REMOVEDIR);
}

PrivateName PrivateDirectory::namesOf(std::string_view name) const
{
    std::string shown = shownParent_;
    if (!shown.empty() && !shown.ends_with('/'))
        shown += '/';
    // Any process of root's reaches the file by it, whatever is done meanwhile to the directory's own name or to those
    // above it: the library may hand the name to its daemon.
    return {nameThroughCallingThread(directory_.get(), name), shown.append(name_).append("/").append(name)};
}

bool PrivateDirectory::moveOut(std::string_view name, const std::string& target) const
{
    return ::renameat(directory_.get(), std::string{name}.c_str(), parent_.get(), target.c_str()) == 0;
}

bool PrivateDirectory::putFile(std::string_view name, ByteView content) const
{
    Descriptor file{::openat(directory_.get(), std::string{name}.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode)};
    return file && file.writeAll(content) && file.close();
}

void removeAbandonedPrivateDirectories(const std::string& directory)
{
    for (const std::string& name : listDirectory(directory).value_or(std::vector<std::string>{})) {
        if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix))
            continue;
        const std::string path = directory + '/' + name;
        const Descriptor found = Descriptor::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (!found || !isPrivate(found))
            continue;
        empty(found);
        ::rmdir(path.c_str());
    }
}

} // namespace rized
