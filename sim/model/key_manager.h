// The key-manager client library is installed on a host that has the field "keyManager".
#pragma once

namespace sim {

// The library's state, which starts as that field (see sim/hosts/key-manager.json).
inline constexpr const char* kKeyManagerDocument = "key-manager";

void installKeyManager();

} // namespace sim
