// A file's access list as the kernel keeps it.
#include "base/access_list.h"

#include <cerrno>
#include <climits>
#include <sys/xattr.h>

namespace rized {
namespace {

// The kernel's own order whatever the host's: a version word, then entries of a 16-bit tag, 16-bit rights and a
// 32-bit id, all little-endian.
constexpr uint32_t kVersion = 2;
constexpr size_t kHeader = 4;
constexpr size_t kEntry = 8;

std::optional<std::vector<AccessEntry>> decoded(Bytes& list, ssize_t size)
{
    if (size < 0)
        return errno == ENODATA || errno == EOPNOTSUPP ? std::optional{std::vector<AccessEntry>{}} : std::nullopt;

    const ByteView bytes = ByteView{list}.first(static_cast<size_t>(size));
    ByteReader reader{bytes, ByteOrder::Little};
    if (bytes.size() < kHeader || (bytes.size() - kHeader) % kEntry != 0 || reader.u32() != kVersion)
        return std::nullopt;
    std::vector<AccessEntry> entries;
    while (reader.remaining() >= kEntry) {
        const auto tag = static_cast<AccessTag>(reader.u16());
        const uint16_t rights = reader.u16();
        entries.push_back({tag, rights, reader.u32()});
    }
    return reader.ok() ? std::optional{entries} : std::nullopt;
}

Bytes encoded(const std::vector<AccessEntry>& entries)
{
    Bytes list(kHeader + kEntry * entries.size());
    ByteWriter writer{list, ByteOrder::Little};
    writer.u32(kVersion);
    for (const AccessEntry& entry : entries) {
        writer.u16(static_cast<uint16_t>(entry.tag));
        writer.u16(entry.rights);
        writer.u32(entry.id);
    }
    return list;
}

} // namespace

std::optional<std::vector<AccessEntry>> accessListOf(const std::string& name)
{
    Bytes list(XATTR_SIZE_MAX);
    return decoded(list, ::getxattr(name.c_str(), kAccessListAttribute, list.data(), list.size()));
}

std::optional<std::vector<AccessEntry>> accessListOf(const Descriptor& file)
{
    Bytes list(XATTR_SIZE_MAX);
    return decoded(list, ::fgetxattr(file.get(), kAccessListAttribute, list.data(), list.size()));
}

bool setAccessList(const Descriptor& file, const std::vector<AccessEntry>& entries)
{
    const Bytes list = encoded(entries);
    return ::fsetxattr(file.get(), kAccessListAttribute, list.data(), list.size(), 0) == 0;
}

} // namespace rized
