// Listing the local ports and converting between their names and numbers.
#include "access/vpd.h"
#include "api/frames.h"
#include "base/text.h"
#include "frame/wwn_checks.h"
#include "platform/chips.h"

#include <rized/local_adapters.h>
#include <rized/model.h>

using namespace rized;

namespace {

RM_STATUS GetAllNodeAddr(RM_NODE_ADDRESSES& list)
{
    const std::vector<int> boards = localBoards();
    if (list.count < boards.size()) {
        list.count = static_cast<uint32_t>(boards.size());
        return RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE;
    }
    list.count = 0;
    for (const int board : boards) {
        if (TvnGetWwpn(board, list.names[list.count]) == RM_STATUS_OK)
            ++list.count;
    }
    return RM_STATUS_OK;
}

} // namespace

uint32_t RM_GetNumberOfLocalAdapters()
{
    return guardedOr(0U, GetNumberOfHbaAdapters);
}

RM_STATUS RM_GetAllLocalHBAInstances(uint32_t* count, uint32_t* boards)
{
    return guarded([&] { return GetAllLocalHBAInstances(count, boards); });
}

RM_STATUS LRM_GetAllNodeAddr(HBA_NAME /*unused*/, RM_NODE_ADDRESSES* list)
{
    const RM_STATUS status = direct({list}, [&] { return GetAllNodeAddr(*list); });
    return status == RM_STATUS_ERROR_BUFFER_ALLOCATION ? RM_STATUS_ERROR_NO_MEMORY : status;
}

RM_STATUS LRM_svxGetAdapterWwn(HBA_NAME /*unused*/, uint32_t board, HBA_NAME* name)
{
    return direct({name}, [&] { return TvnGetWwpn(static_cast<int>(board), *name); });
}

RM_STATUS LRM_svxGetAdapterDriverDeviceInstance(HBA_NAME port, uint32_t* board)
{
    if (board == nullptr)
        return RM_STATUS_ERROR_ARG;
    *board = 0;
    return onBoard(port, RM_STATUS_ERROR_INVALID_HANDLE, [&](int number) {
        *board = static_cast<uint32_t>(number);
        return RM_STATUS_OK;
    });
}

RM_STATUS RM_IsLocalHBA(HBA_NAME port, uint32_t* isLocal)
{
    if (isLocal == nullptr)
        return RM_STATUS_ERROR_ARG;
    return onAnyBoard(port, [&](int board) {
        *isLocal = board != kNoBoard ? 1 : 0;
        return RM_STATUS_OK;
    });
}

RM_STATUS RM_UpdateTargetMode(HBA_NAME port)
{
    return onBoard(port, RM_STATUS_ERROR_LOCAL_ONLY, [](int /*board*/) { return RM_STATUS_OK; });
}

RM_STATUS RM_GetAdapterType(uint32_t family, char* model)
{
    if (model == nullptr)
        return RM_STATUS_ERROR_ARG;
    const auto name = GetAdapterType(family);
    copyText({model, sizeof RM_LOCAL_HBA_INFO::model}, name.value_or(""));
    return name ? RM_STATUS_OK : RM_STATUS_ERROR_ARG;
}

RM_STATUS RM_ValidateWwn(const HBA_NAME* wwn)
{
    return wwn != nullptr ? ValidateWwn(*wwn) : RM_STATUS_ERROR_ILLEGAL_WWN;
}

const uint8_t* RM_GetNextVpdEntry(const uint8_t* entry, char* keyword, uint32_t keywordSize, char* value,
                                  uint32_t valueSize)
{
    if (anyNull({entry, keyword, value}))
        return nullptr;
    return GetNextVpdEntry(entry, {keyword, keywordSize}, {value, valueSize});
}

uint32_t RM_RunningInVM()
{
    return TvnIsRunningInVM() ? 1 : 0;
}
