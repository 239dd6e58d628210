// A new file of root's moved onto a name, and the rights that it takes.
#include "base/replacement.h"

#include "base/access_list.h"
#include "base/directory_entry.h"
#include "base/file.h"
#include "base/file_door.h"
#include "base/random_name.h"
#include "base/scope_exit.h"
#include "base/text.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <fcntl.h>
#include <string_view>
#include <sys/xattr.h>
#include <unistd.h>

namespace rized {
namespace {

// The calling thread's: the process's own has no umask once its first thread has ended, as a daemon's may have.
constexpr const char* kThreadStatus = "/proc/thread-self/status";
constexpr std::string_view kUmaskField = "Umask:";
// Where the kernel does not tell the umask: the strictest that a caller would set, so that a copy is never more open
// than the one that the umask would have given.
constexpr mode_t kUnknownUmask = S_IRWXG | S_IRWXO;
constexpr mode_t kTemporaryMode = S_IRUSR | S_IWUSR;

// A bounded number of tries, should unguessable names still be taken.
constexpr int kTemporaryNameTries = 100;
// So much of the name as leaves room for the letters, the dots and ".tmp" in one name of the file system.
constexpr size_t kTemporaryStem = NAME_MAX - kUnguessableLetters - std::string_view{"..tmp"}.size();

Descriptor createNamed(const PlaceInDirectory& place, const std::string& name, mode_t mode, int flags)
{
    return Descriptor{
        ::openat(place.directory.get(), name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode)};
}

// Only root may open it, whatever the directory's default access list says, as that list's entries are masked by the
// group bits of the mode that the file is created with.
Descriptor createBeside(const PlaceInDirectory& place, std::string& name)
{
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::optional<std::string> letters = unguessableLetters();
        if (!letters)
            return {};
        name = formatText("%s.%s.tmp", place.name.substr(0, kTemporaryStem).c_str(), letters->c_str());
        Descriptor file = createNamed(place, name, kTemporaryMode, O_WRONLY);
        if (file || errno != EEXIST)
            return file;
    }
    errno = EEXIST;
    return {};
}

// The process's umask, which can only be set to be read, except through the proc file system: setting it would race
// with the files that other threads create meanwhile. Where the kernel does not give it, as before Linux 4.7 or
// without /proc, the replacement goes on under the strictest one, rather than fail on every road.
mode_t processUmask()
{
    const std::string status = readTextFile(kThreadStatus).value_or("");
    for (const std::string_view line : splitLines(status)) {
        if (!line.starts_with(kUmaskField))
            continue;
        const std::string_view digits = trim(line.substr(kUmaskField.size()));
        unsigned value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 8);
        if (error == std::errc{} && end == digits.data() + digits.size() && !digits.empty())
            return static_cast<mode_t>(value) & ACCESSPERMS;
        break;
    }
    return kUnknownUmask;
}

// Looked up once, never through a link, so that no swap of names can mix two files' rights, and never into a file
// system mounted there, which an account's may be: that lends nothing.
Descriptor lookedUp(const PlaceInDirectory& place)
{
    return openEntry(place.directory.get(), place.name.c_str(), O_PATH);
}

bool isRootsOwnFile(const struct stat& facts)
{
    return S_ISREG(facts.st_mode) && isRootsOwn(facts);
}

} // namespace

Rights newFileRights(mode_t mode)
{
    return Rights{.mode = mode & ~processUmask() & ACCESSPERMS};
}

Rights narrowedBy(Rights rights, const std::optional<struct stat>& file)
{
    if (file && S_ISREG(file->st_mode))
        rights.mode &= file->st_mode;
    return rights;
}

std::optional<struct stat> rootsOwnFileAt(const PlaceInDirectory& place)
{
    const Descriptor file = lookedUp(place);
    struct stat facts {};
    if (!file || ::fstat(file.get(), &facts) != 0 || !isRootsOwnFile(facts))
        return std::nullopt;
    return facts;
}

std::optional<Rights> rightsLentAt(const PlaceInDirectory& place)
{
    const Descriptor file = lookedUp(place);
    struct stat facts {};
    if (!file || ::fstat(file.get(), &facts) != 0 || !isRootsOwnFile(facts))
        return std::nullopt;
    Bytes list(XATTR_SIZE_MAX);
    const ssize_t size =
        ::getxattr(nameThroughDescriptor(file.get()).c_str(), kAccessListAttribute, list.data(), list.size());
    if (size < 0 && errno != ENODATA && errno != EOPNOTSUPP)
        return std::nullopt;
    list.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return Rights{facts.st_gid, facts.st_mode & ACCESSPERMS, std::move(list)};
}

bool takeRights(const Descriptor& file, const Rights& rights)
{
    if (::fchown(file.get(), kRoot, rights.group) != 0)
        return false;
    if (::fremovexattr(file.get(), kAccessListAttribute) != 0 && errno != ENODATA && errno != EOPNOTSUPP)
        return false;
    return ::fchmod(file.get(), rights.mode) == 0 &&
           (rights.accessList.empty() ||
            ::fsetxattr(file.get(), kAccessListAttribute, rights.accessList.data(), rights.accessList.size(), 0) == 0);
}

bool settleAsNewFile(const Descriptor& file, mode_t mode, const std::optional<struct stat>& standing)
{
    struct stat facts {};
    if (!file || ::fstat(file.get(), &facts) != 0)
        return false;
    if (!S_ISREG(facts.st_mode) || !hasOneName(facts)) {
        errno = EINVAL;
        return false;
    }
    return takeRights(file, narrowedBy(narrowedBy(newFileRights(mode), facts), standing));
}

bool inGroupsFolder(const Descriptor& directory)
{
    struct stat facts {};
    return ::fstat(directory.get(), &facts) == 0 && isGroupsFolder(facts);
}

Descriptor createExclusively(const PlaceInDirectory& place, mode_t mode, int flags)
{
    return createNamed(place, place.name, mode, flags);
}

bool replaceAt(const PlaceInDirectory& target, ByteView content, const Rights& rights, Marking marking,
               Descriptor* made)
{
    if (!target.directory)
        return false;

    std::string temporary;
    Descriptor file = createBeside(target, temporary);
    if (!file)
        return false;
    ScopeExit discard{[&] {
        const int reason = errno;
        ::unlinkat(target.directory.get(), temporary.c_str(), 0);
        errno = reason;
    }};

    // Until the content is written and the copy has its rights, only root may open it, so no descriptor that someone
    // took early reads what root writes.
    if (!file.writeAll(content) || !takeRights(file, rights) || ::fsync(file.get()) != 0)
        return false;
    if (marking == Marking::InGroupsFolder && inGroupsFolder(target.directory))
        markAsWrittenHere(file);
    Descriptor opened = made != nullptr ? Descriptor::open(nameThroughDescriptor(file.get()), O_RDONLY) : Descriptor{};
    if ((made != nullptr && !opened) || !file.close())
        return false;
    if (::renameat(target.directory.get(), temporary.c_str(), target.directory.get(), target.name.c_str()) != 0)
        return false;

    discard.dismiss();
    if (made != nullptr)
        *made = std::move(opened);
    return true;
}

} // namespace rized
