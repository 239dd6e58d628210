// The entry points that reach the management tree directly.
#include "api/frames.h"
#include "cnatree/console/console.h"
#include "cnatree/path_access.h"

#include <rized/cna_tree.h>

using namespace rized;

RM_STATUS RM_GetQunaPropValFromPath(const char* path, char* value, uint32_t* size, uint32_t* treeStatus)
{
    return direct({size, treeStatus}, [&] { return MAL_GetPropValFromPath(path, value, *size, *treeStatus); });
}

RM_STATUS RM_SetQunaPropValFromPath(const char* path, const char* value, uint32_t length, uint32_t* treeStatus)
{
    return direct({treeStatus}, [&] { return MAL_SetPropValFromPath(path, value, length, *treeStatus); });
}

RM_STATUS RM_DoQunaActionFromPath(const char* path, uint32_t argumentCount, char* const* arguments,
                                  uint32_t* treeStatus)
{
    // Without arguments the list may be null.
    if (argumentCount > 0 && arguments == nullptr)
        return RM_STATUS_ERROR_ARG;
    return direct({treeStatus}, [&] { return MAL_DoActionFromPath(path, argumentCount, arguments, *treeStatus); });
}

RM_STATUS LRM_MalTest(HBA_NAME /*port*/, uint32_t command, const char* a1, const char* a2, const char* a3,
                      const char* a4, const char* a5, const char* a6)
{
    return guarded([&] { return CRM_MalTest(command, {a1, a2, a3, a4, a5, a6}); });
}
