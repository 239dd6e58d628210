// Fails the opens of one file of this process, as the simulated host fails its own calls. The file stands in for the C
// library's open functions in the whole program, so only a program that lists it among its sources has it; until a
// test asks, each open goes straight through.
#pragma once

#include "core/calls.h"

#include <string>

namespace rized::test::files {

// From now on, the nth open of a file whose last name is `name`, whatever the path or directory it is reached through,
// and the `times` - 1 after it fail with `error`. sim::kAlways fails every one.
void failOpens(const std::string& name, int error, unsigned nth = 1, unsigned times = sim::kAlways);

// The opens of that name that failed so far.
unsigned failedOpens();

void clearFaults();

} // namespace rized::test::files
