// The rebuild of the ram disk that a permanent change of the module options starts in the background. It holds the
// host's semaphore while it settles and runs the driver's install script, so a test waits for its end before it asks
// what is held.
#pragma once

#include <cstddef>

namespace rized::test {

// How often the install script has rebuilt the ram disk.
size_t ramDiskRebuilds();

// True once the script has run `count` times in all and the semaphore is free again; false when that has not happened
// within a minute.
[[nodiscard]] bool ramDiskRebuilt(size_t count);

} // namespace rized::test
