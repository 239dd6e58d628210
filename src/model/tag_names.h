// The names of the capability tags.
#pragma once

#include <rized/features.h>

#include <string_view>

namespace rized {

/// "notfound" for a number without a name.
std::string_view ConvertTagToString(HbaFeatureTag tag);

/// A Fibre Channel port answers exactly the tags that have a name.
bool isNamedTag(HbaFeatureTag tag);

} // namespace rized
