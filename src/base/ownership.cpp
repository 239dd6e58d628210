// Who put a file where it stands, and who may read it.
#include "base/ownership.h"

#include "base/bytes.h"
#include "base/file.h"
#include "base/path_walk.h"
#include "base/text.h"

#include <cerrno>
#include <optional>
#include <string>
#include <sys/xattr.h>

namespace rized {
namespace {

constexpr const char* kHardLinkProtection = "/proc/sys/fs/protected_hardlinks";
constexpr const char* kAccessList = "system.posix_acl_access";
constexpr mode_t kEveryoneReads = S_IRUSR | S_IRGRP | S_IROTH;

// The kernel keeps an access list in its own order whatever the host's: a version word, then entries of a 16-bit tag,
// 16-bit rights and a 32-bit account, all little-endian.
constexpr uint32_t kAccessListVersion = 2;
constexpr size_t kAccessListHeader = 4;
constexpr size_t kAccessEntry = 8;
constexpr uint16_t kMayRead = 4;

// Every entry of the list, the owner's, the named accounts' and groups', the mask and the others', allows reading.
bool everyEntryReads(ByteView list)
{
    ByteReader reader{list, ByteOrder::Little};
    if (list.size() < kAccessListHeader || (list.size() - kAccessListHeader) % kAccessEntry != 0 ||
        reader.u32() != kAccessListVersion)
        return false;
    while (reader.remaining() >= kAccessEntry) {
        reader.u16(); // the tag: whichever entry it is, it must let its accounts read
        const uint16_t rights = reader.u16();
        reader.u32();
        if ((rights & kMayRead) == 0)
            return false;
    }
    return reader.ok();
}

} // namespace

bool hasOneName(const struct stat& facts)
{
    return facts.st_nlink == 1;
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
    Bytes list(XATTR_SIZE_MAX);
    // By the descriptor's name, which reaches a descriptor opened only to look at the file too.
    const ssize_t size = ::getxattr(nameThroughDescriptor(file.get()).c_str(), kAccessList, list.data(), list.size());
    if (size < 0)
        return errno == ENODATA || errno == EOPNOTSUPP;
    list.resize(static_cast<size_t>(size));
    return everyEntryReads(list);
}

} // namespace rized
