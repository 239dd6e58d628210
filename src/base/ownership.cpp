// Who put a file where it stands, and who may read it.
#include "base/ownership.h"

#include "base/access_list.h"
#include "base/file.h"
#include "base/path_walk.h"
#include "base/text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <sys/xattr.h>

namespace rized {
namespace {

constexpr const char* kHardLinkProtection = "/proc/sys/fs/protected_hardlinks";
constexpr mode_t kEveryoneReads = S_IRUSR | S_IRGRP | S_IROTH;
// Only a process with the privilege to administer the host may set or even read an attribute of this class.
constexpr const char* markName(RootsMark mark)
{
    switch (mark) {
    case RootsMark::WrittenHere:
        return "trusted.rized.written";
    case RootsMark::LockFile:
        return "trusted.rized.lock";
    case RootsMark::PrivateDirectory:
        return "trusted.rized.private";
    }
    return "";
}
constexpr char kMarked = '1';

} // namespace

bool hasOneName(const struct stat& facts)
{
    return facts.st_nlink == 1;
}

bool isSameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool isRootsOwn(const struct stat& facts)
{
    return facts.st_uid == kRoot && (S_ISDIR(facts.st_mode) || hasOneName(facts));
}

bool isRootsAlone(const struct stat& facts)
{
    return isRootsOwn(facts) && (facts.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool isPrivateDirectory(const struct stat& facts)
{
    return S_ISDIR(facts.st_mode) && isRootsOwn(facts) && (facts.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool isPrivateFile(const struct stat& facts)
{
    return S_ISREG(facts.st_mode) && isRootsOwn(facts) && (facts.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool hardLinksProtected()
{
    const std::optional<std::string> setting = readTextFile(kHardLinkProtection);
    return setting && trim(*setting) == "1";
}

bool everyAccountMayRead(const Descriptor& file)
{
    struct stat facts {};
    if (!file || ::fstat(file.get(), &facts) != 0 || (facts.st_mode & kEveryoneReads) != kEveryoneReads)
        return false;
    // By the descriptor's name, which reaches a descriptor opened only to look at the file too. Whichever entry it is,
    // the named accounts' and groups', the mask or the others', it must let its accounts read.
    const auto entries = accessListOf(nameThroughDescriptor(file.get()));
    return entries &&
           std::ranges::all_of(*entries, [](const AccessEntry& entry) { return (entry.rights & kMayRead) != 0; });
}

void setRootsMark(const Descriptor& file, RootsMark mark)
{
    ::fsetxattr(file.get(), markName(mark), &kMarked, sizeof kMarked, 0);
}

bool hasRootsMark(const Descriptor& file, RootsMark mark)
{
    // Through the descriptor's name, which also reaches a file that was opened only to be looked at.
    char value = 0;
    return ::getxattr(nameThroughDescriptor(file.get()).c_str(), markName(mark), &value, sizeof value) ==
               sizeof value &&
           value == kMarked;
}

void markAsWrittenHere(const Descriptor& file)
{
    // A file system that keeps no such attribute leaves the file to the rule of what everyone may read.
    setRootsMark(file, RootsMark::WrittenHere);
}

bool wasWrittenHere(const Descriptor& file)
{
    return hasRootsMark(file, RootsMark::WrittenHere);
}

} // namespace rized
