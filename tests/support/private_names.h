// The names that the library hands to the converged adapters' library: each leads into a directory of root's own
// through the descriptor that the library holds of it.
#pragma once

#include <string>
#include <vector>

namespace rized::test {

// The texts with every such name's way into its directory, "/proc/PID/task/TID/fd/N/", shown as "(private)/".
std::string withPrivateNamesShown(const std::string& text);
std::vector<std::string> withPrivateNamesShown(const std::vector<std::string>& texts);

} // namespace rized::test
