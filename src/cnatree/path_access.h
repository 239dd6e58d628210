// Nodes addressed by a path of names from the root, for tools outside the library. The arguments are the outside
// caller's own and are checked here; `libraryCode` receives the management library's own code, or 0.
#pragma once

#include <rized/cna_tree.h>

namespace rized {

/// `size` is the room in `value`; with RM_STATUS_ERROR_MORE_DATA it receives the room needed.
RM_STATUS MAL_GetPropValFromPath(const char* path, char* value, uint32_t& size, uint32_t& libraryCode);
RM_STATUS MAL_SetPropValFromPath(const char* path, const char* value, uint32_t length, uint32_t& libraryCode);
/// Each argument is a text of the form name=value.
RM_STATUS MAL_DoActionFromPath(const char* path, uint32_t argumentCount, const char* const* arguments,
                               uint32_t& libraryCode);

} // namespace rized
