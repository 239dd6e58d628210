// The names that the library hands to a closed library: each leads into a directory of root's own, or to a copy in
// root's memory, through the descriptor that the library holds of it.
#pragma once

#include <string>
#include <vector>

namespace rized::test {

// The texts with every such name's way into its directory, "/proc/PID/task/TID/fd/N/", shown as "(private)/", and
// every name of a copy, "/proc/PID/task/TID/fd/N", as "(private copy)".
std::string withPrivateNamesShown(const std::string& text);
std::vector<std::string> withPrivateNamesShown(const std::vector<std::string>& texts);

} // namespace rized::test
