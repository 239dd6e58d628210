// What the host runs, and who is calling.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rized {

/// The operating-system code of the server attributes.
inline constexpr uint32_t kOsCodeLinux = 0x40000;

/// The system name, the distribution tag if there is one, the machine and the kernel release; at most 63 characters.
std::string CRM_GetOsVersionStr();

/// A tag such as "RH6.4", "SL11.2" or "XenSrv"; empty when it would be longer than 9 characters, and nothing on any
/// other distribution.
std::optional<std::string> GetLinuxDistribution();

/// The real user is root.
bool IsPrivilegedUser();

} // namespace rized
