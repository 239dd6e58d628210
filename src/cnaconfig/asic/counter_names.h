// The names of the FCoE ASIC's counters, in the order of its replies.
#pragma once

#include <string>
#include <vector>

namespace rized {

std::vector<std::string> asicCounterNames();
std::vector<std::string> ethernetCounterNames();
std::vector<std::string> fibreChannelCounterNames();
std::vector<std::string> lifCounterNames();

} // namespace rized
