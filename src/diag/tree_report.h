// The whole management tree as text: every group with every property and its value.
#pragma once

#include <cstdint>
#include <cstdio>

namespace rized {

/// Goes down `depthLimit` levels (0: all); a null stream is standard output. Returns the number of groups and
/// properties written. What cannot be named is left out, and a value that cannot be read is replaced by the reason.
uint32_t Dump_QunaReport(uint32_t depthLimit, FILE* stream);

} // namespace rized
