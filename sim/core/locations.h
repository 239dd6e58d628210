// Where the checkout and this configuration's build lie. Both are visible in the sandbox.
#pragma once

#include <string>

namespace sim {

std::string sourcePath(const std::string& relativePath);
std::string buildPath(const std::string& relativePath);

} // namespace sim
