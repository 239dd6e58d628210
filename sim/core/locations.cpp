// Where the checkout and the build lie.
#include "core/locations.h"

namespace sim {

std::string sourcePath(const std::string& relativePath)
{
    return SOURCE_DIRECTORY "/" + relativePath;
}

std::string buildPath(const std::string& relativePath)
{
    return BUILD_DIRECTORY "/" + relativePath;
}

} // namespace sim
