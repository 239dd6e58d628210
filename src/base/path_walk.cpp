// Reaching what a path names one name at a time, following only the symbolic links that root owns.
#include "base/path_walk.h"

#include "base/directory_entry.h"
#include "base/ownership.h"
#include "base/text.h"

#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rized {
namespace {

Descriptor fail(int reason)
{
    errno = reason;
    return {};
}

Descriptor lookUp(int directory, const std::string& name)
{
    return Descriptor{::openat(directory, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)};
}

// The root is reached through the calling thread's entry in the proc file system, which the reopening of the file
// needs as well: an emulator that runs the library over a tree of its own libraries redirects the name "/" into that
// tree. The process's own entry goes with its first thread, which a hosting daemon's main() may end.
Descriptor startOf(std::string_view path)
{
    return Descriptor::open(path.starts_with('/') ? "/proc/thread-self/root" : ".", O_PATH | O_DIRECTORY);
}

// The names still to look up, the next one last, so that a link's target takes the link's place. A path that ends in
// a slash names a directory, so "." stands after its last name.
using Names = std::vector<std::string>;

void pushNames(std::string_view path, Names& pending)
{
    if (path.ends_with('/') && path.find_first_not_of('/') != std::string_view::npos)
        pending.emplace_back(".");
    const std::vector<std::string_view> names = splitWords(path, "/");
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        pending.emplace_back(*name);
}

// Whether a link in the directory has its name from root: in a directory that root alone may write, or anywhere while
// the kernel keeps others from giving root's links a second name.
bool namedByRoot(const Descriptor& directory)
{
    struct stat facts {};
    return (::fstat(directory.get(), &facts) == 0 && isRootsAlone(facts)) || hardLinksProtected();
}

// What a link says, read through the descriptor that was checked: a link put in its place since is never read.
std::optional<std::string> targetOf(const Descriptor& link)
{
    std::array<char, PATH_MAX> target{};
    const ssize_t size = ::readlinkat(link.get(), "", target.data(), target.size());
    if (size < 0)
        return std::nullopt;
    if (static_cast<size_t>(size) == target.size()) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    if (size == 0) {
        errno = ENOENT;
        return std::nullopt;
    }
    return std::string{target.data(), static_cast<size_t>(size)};
}

// Where the last name that a walk looks up is missing, `vacant`, if given, takes the directory that it was looked up
// in, and the name. Where it is found, `holder`, if given, takes the directory that holds it.
Descriptor walk(Descriptor at, Names pending, LastName last, PlaceInDirectory* vacant = nullptr,
                Descriptor* holder = nullptr)
{
    int linksFollowed = 0;
    while (at && !pending.empty()) {
        std::string name = std::move(pending.back());
        pending.pop_back();
        const bool isLast = pending.empty();

        Descriptor next = lookUp(at.get(), name);
        if (!next && errno == ENOENT && isLast && vacant != nullptr) {
            *vacant = {std::move(at), std::move(name)};
            return fail(ENOENT);
        }
        // A file system that an account mounted here is never entered: it may never answer, and a link in it that
        // it calls root's may be anyone's.
        if (next && isAccountsFileSystem(at.get(), next.get()))
            return fail(EXDEV);
        struct stat facts {};
        if (!next || ::fstat(next.get(), &facts) != 0)
            return {};

        if (S_ISLNK(facts.st_mode)) {
            if (isLast && last == LastName::AsItStands) {
                if (holder != nullptr)
                    *holder = std::move(at);
                return next;
            }
            // Every link that a member makes is their own, and one of root's that has a second name may have been
            // given it by a member. Where hard links are unprotected, the one name of root's link may also be a
            // member's that outlived root's own, so there only a link in a directory that root alone may write, where
            // no one else can have named it, is followed.
            if (!isRootsOwn(facts) || ++linksFollowed > kMostLinksFollowed || !namedByRoot(at))
                return fail(ELOOP);
            const std::optional<std::string> target = targetOf(next);
            if (!target)
                return {};
            // A relative target goes on from the directory that holds the link.
            if (target->starts_with('/'))
                at = startOf(*target);
            pushNames(*target, pending);
            continue;
        }
        if (!isLast && !S_ISDIR(facts.st_mode))
            return fail(ENOTDIR);
        if (isLast && holder != nullptr)
            *holder = std::move(at);
        at = std::move(next);
    }
    return at;
}

std::string withNameBelow(std::string name, std::string_view below)
{
    if (!below.empty())
        name.append("/").append(below);
    return name;
}

} // namespace

Descriptor walkPath(const std::string& path, LastName last)
{
    if (path.empty())
        return fail(ENOENT);
    Names pending;
    pushNames(path, pending);
    return walk(startOf(path), std::move(pending), last);
}

FoundInDirectory walkPathToHolder(const std::string& path, LastName last)
{
    if (path.empty())
        return {fail(ENOENT), {}};
    Names pending;
    pushNames(path, pending);
    FoundInDirectory end;
    end.found = walk(startOf(path), std::move(pending), last, nullptr, &end.holder);
    return end;
}

WalkEnd walkPathOrVacancy(const std::string& path)
{
    if (path.empty())
        return {fail(ENOENT), {}};
    Names pending;
    pushNames(path, pending);
    WalkEnd end;
    end.found = walk(startOf(path), std::move(pending), LastName::Followed, &end.vacant);
    return end;
}

PlaceInDirectory walkToDirectory(const std::string& path)
{
    if (path.empty())
        return {fail(ENOENT), {}};
    Names pending;
    pushNames(path, pending);
    if (pending.empty() || pending.front() == "." || pending.front() == "..")
        return {fail(EISDIR), {}};
    std::string name = std::move(pending.front());
    pending.erase(pending.begin());

    Descriptor directory = walk(startOf(path), std::move(pending), LastName::Followed);
    struct stat facts {};
    if (!directory || ::fstat(directory.get(), &facts) != 0)
        return {};
    if (!S_ISDIR(facts.st_mode))
        return {fail(ENOTDIR), {}};
    return {std::move(directory), std::move(name)};
}

std::string nameThroughDescriptor(int descriptor, std::string_view below)
{
    // Every thread's table of descriptors is the process's.
    return withNameBelow(formatText("/proc/thread-self/fd/%d", descriptor), below);
}

std::string nameThroughCallingThread(int descriptor, std::string_view below)
{
    // The numbers as the proc file system that this process sees gives them: in a PID namespace of its own that sees
    // another's /proc, getpid() and gettid() would name some other process there.
    std::array<char, PATH_MAX> thread{};
    const ssize_t size = ::readlink("/proc/thread-self", thread.data(), thread.size() - 1);
    const std::string numbers = size > 0 ? std::string{thread.data(), static_cast<size_t>(size)} : "thread-self";
    return withNameBelow(formatText("/proc/%s/fd/%d", numbers.c_str(), descriptor), below);
}

} // namespace rized
