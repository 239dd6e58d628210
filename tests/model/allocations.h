// Counts the program's allocations.
#pragma once

#include <cstddef>

namespace rized::test {

size_t allocationsOfThisThread();

} // namespace rized::test
