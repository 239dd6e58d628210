// Fails the opens or the reads of one file of this process, as the simulated host fails its own calls. The file stands
// in for the C library's open and read functions in the whole program, so only a program that lists it among its
// sources has it; until a test asks, each call goes straight through.
#pragma once

#include "core/calls.h"

#include <string>

namespace rized::test::files {

// From now on, the nth open of a file whose last name is `name`, whatever the path or directory it is reached through,
// and the `times` - 1 after it fail with `error`. sim::kAlways fails every one.
void failOpens(const std::string& name, int error, unsigned nth = 1, unsigned times = sim::kAlways);

// The opens of that name that failed so far.
unsigned failedOpens();

// From now on, the nth read(2) of a file whose last name is `name`, through whichever descriptor, and the `times` - 1
// after it fail with `error`. The file is found by the name that the descriptor has in /proc/self/fd.
void failReads(const std::string& name, int error, unsigned nth = 1, unsigned times = sim::kAlways);

// The reads of that name that failed so far.
unsigned failedReads();

// Ends both kinds of failure.
void clearFaults();

} // namespace rized::test::files
