// Whether a call returns at once, where a member of a management group may have left a FIFO for it to wait on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rized::test {

// The call's result, provided that it comes within half a minute. A call that waits longer, on one of the `fifos`, is
// freed by a writer that comes and goes there, so that the test can end; it then gives nothing.
std::optional<uint32_t> resultAtOnce(const std::function<uint32_t()>& call, const std::vector<std::string>& fifos);

// The call's result, run on a thread of its own. A call that still waits after half a minute, as to write to a FIFO
// that nobody reads, fails the test and ends the program, which would otherwise wait with it.
uint32_t promptly(const std::function<uint32_t()>& call);

} // namespace rized::test
