// What the frame calls in later folders, beside the model's exported functions. The owner defines each of them.
#pragma once

#include <cstdint>

namespace rized {

/// The family id of a board of the adapter access library, read from the adapter; 0 when unknown. Defined in access.
uint32_t GetAdapterFamily(uint32_t board);

} // namespace rized
