// A file's access list as the kernel keeps it in its extended attribute, for the few places that must read one
// exactly or change it without the rounding of setfacl.
#pragma once

#include "base/bytes.h"
#include "base/descriptor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rized {

// The extended attribute in which the kernel keeps a file's access list.
inline constexpr const char* kAccessListAttribute = "system.posix_acl_access";

enum class AccessTag : uint16_t {
    Owner = 0x01,
    User = 0x02,
    OwningGroup = 0x04,
    Group = 0x08,
    Mask = 0x10,
    Others = 0x20,
};

inline constexpr uint16_t kMayRead = 4;

struct AccessEntry {
    AccessTag tag;
    uint16_t rights; // read 4, write 2, execute 1
    uint32_t id;     // of a named account or group
};

// The entries of the list that the file has, none where it has none, or nothing where it cannot be read or is not one
// that the kernel wrote. `name` is followed where it is a link, as a name through a descriptor is.
std::optional<std::vector<AccessEntry>> accessListOf(const std::string& name);

// The same for the open file, which must be opened for reading (O_PATH will not do).
std::optional<std::vector<AccessEntry>> accessListOf(const Descriptor& file);

// Sets the list on the open file itself, never through a name: it must hold a mask where it holds named entries.
[[nodiscard]] bool setAccessList(const Descriptor& file, const std::vector<AccessEntry>& entries);

} // namespace rized
