// The fixed sequences of checks that the entry points are built from. Each frame is the whole body of an entry point:
// it runs its steps in order, calls the backend once, and lets no exception out.
//
//     RM_STATUS LRM_GetThing(HBA_NAME port, RM_THING* thing)
//     {
//         return logged(__func__, {thing}, [&] { return CRM_GetThing(port, *thing); });
//     }
//
// An entry point that only forwards, without a log line or a check, uses guarded() itself.
#pragma once

#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/guarded.h"
#include "frame/log.h"
#include "frame/open_adapter.h"

#include <rized/status.h>

#include <optional>

namespace rized {

/// Refuses a null pointer with RM_STATUS_ERROR_ARG, then calls `backend()`.
template <typename Backend>
RM_STATUS direct(Required required, Backend&& backend)
{
    return guarded([&]() -> RM_STATUS { return anyNull(required) ? RM_STATUS_ERROR_ARG : backend(); });
}

/// Traces the entry point's name and a colon, then goes on as direct().
template <typename Backend>
RM_STATUS logged(const char* entryPoint, Required required, Backend&& backend)
{
    traceLine(Log::Entry, "%s:", entryPoint);
    return direct(required, backend);
}

template <typename Backend>
RM_STATUS logged(const char* entryPoint, Backend&& backend)
{
    return logged(entryPoint, {}, backend);
}

/// For the few entry points whose line is not their name and a colon.
template <typename Backend>
RM_STATUS loggedAs(const char* line, Required required, Backend&& backend)
{
    traceLine(Log::Entry, "%s", line);
    return direct(required, backend);
}

/// As direct(), for the entry points that refuse a null pointer with RM_STATUS_ERROR_NULL_BUFFER.
template <typename Backend>
RM_STATUS refusingNull(Required required, Backend&& backend)
{
    return anyNull(required) ? RM_STATUS_ERROR_NULL_BUFFER : guarded(backend);
}

template <typename Backend>
RM_STATUS loggedRefusingNull(const char* entryPoint, Required required, Backend&& backend)
{
    return logged(entryPoint, [&] { return refusingNull(required, backend); });
}

/// The checks of onPort, in their order.
struct PortChecks {
    bool refuseTargetMode = false;                ///< RM_STATUS_ERROR_TARGET_MODE
    Required required = {};                       ///< RM_STATUS_ERROR_NULL_BUFFER
    std::optional<HbaFeatureTag> capability = {}; ///< RM_STATUS_ERROR_COMMAND_UNSUPPORTED

    RM_STATUS run(HBA_NAME port) const
    {
        if (refuseTargetMode && IsTargetModeUsingWWN(port))
            return RM_STATUS_ERROR_TARGET_MODE;
        if (anyNull(required))
            return RM_STATUS_ERROR_NULL_BUFFER;
        if (capability && capabilityRefused(port, *capability))
            return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
        return RM_STATUS_OK;
    }
};

/// Runs the checks, opens the port in the HBA API (else RM_STATUS_ERROR_ILLEGAL_WWN) and calls `backend(adapter)`.
template <typename Backend>
RM_STATUS onPort(HBA_NAME port, const PortChecks& checks, Backend&& backend)
{
    return guarded([&]() -> RM_STATUS {
        if (const RM_STATUS status = checks.run(port); status != RM_STATUS_OK)
            return status;
        const OpenAdapter adapter{port};
        return adapter ? backend(adapter) : RM_STATUS_ERROR_ILLEGAL_WWN;
    });
}

/// Calls `backend(board)`, with kNoBoard for an unknown name: the backend judges it.
template <typename Backend>
RM_STATUS onAnyBoard(HBA_NAME port, Backend&& backend)
{
    return guarded([&]() -> RM_STATUS { return backend(TvnGetBoardNumber(port)); });
}

/// Calls `backend(board)`, or answers `whenUnknown` for a name that has no board.
template <typename Backend>
RM_STATUS onBoard(HBA_NAME port, RM_STATUS whenUnknown, Backend&& backend)
{
    return onAnyBoard(port, [&](int board) -> RM_STATUS { return board < 0 ? whenUnknown : backend(board); });
}

/// Refuses a null record with RM_STATUS_ERROR_ARG and anything but a board of the map with
/// RM_STATUS_ERROR_INVALID_HANDLE, then calls `backend(board)`.
template <typename Backend>
RM_STATUS onMappedBoard(HBA_NAME port, Required required, Backend&& backend)
{
    return direct(required, [&]() -> RM_STATUS {
        const int board = TvnGetBoardNumber(port);
        return board < 0 || board >= kMaxMappedBoards ? RM_STATUS_ERROR_INVALID_HANDLE : backend(board);
    });
}

} // namespace rized
