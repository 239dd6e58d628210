// Where secret bytes come from: the key settings that all hosts share. Random bytes come from the kernel's random
// source, through base/random_name.h.
#pragma once

#include "base/bytes.h"

#include <array>
#include <optional>

namespace rized {

using SharedKey = std::array<uint8_t, 24>;

// Nothing when the setting is missing or has another length.
std::optional<SharedKey> readSharedKey(std::string_view setting);

// Seeds rand() for the hosting process. No secret is taken from it.
void seedRng();

} // namespace rized
