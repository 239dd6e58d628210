// Showing the names in private directories alike, whatever the process and the descriptor.
#include "support/private_names.h"

#include <regex>

namespace rized::test {

std::string withPrivateNamesShown(const std::string& text)
{
    static const std::regex kWayIn{"/proc/[0-9]+/task/[0-9]+/fd/[0-9]+/"};
    static const std::regex kCopy{"/proc/[0-9]+/task/[0-9]+/fd/[0-9]+"};
    return std::regex_replace(std::regex_replace(text, kWayIn, "(private)/"), kCopy, "(private copy)");
}

std::vector<std::string> withPrivateNamesShown(const std::vector<std::string>& texts)
{
    std::vector<std::string> shown;
    for (const std::string& text : texts)
        shown.push_back(withPrivateNamesShown(text));
    return shown;
}

} // namespace rized::test
