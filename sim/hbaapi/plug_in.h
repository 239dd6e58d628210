// The vendor plug-in behind the real libHBAAPI. Its calls appear in the journal under the HBA API's own names.
#pragma once

#include "core/boards.h"
#include "core/calls.h"
#include "core/encoding.h"

#include <algorithm>
#include <hbaapi.h>
#include <utility>
#include <vendorhbaapi.h>

namespace sim::hba {

// A handle is the board number plus one.
inline uint32_t boardOf(HBA_HANDLE handle)
{
    return handle - 1;
}

inline HBA_WWN wwnOf(const Json& digits)
{
    HBA_WWN name{};
    putBytes(name.wwn, 0, fromHex(digits.get<std::string>()));
    return name;
}

// Journals the call and, unless a test fails it, answers with `serve(board)`.
template <typename Serve>
HBA_STATUS onAdapter(const char* name, HBA_HANDLE handle, Json details, Serve serve)
{
    details["board"] = boardOf(handle);
    const Call call{name, std::move(details)};
    if (call.failed()) {
        // Stale data is still data, for a fault whose reply is {"fills": true}.
        if (call.reply().value("fills", false))
            serve(boardOf(handle));
        return static_cast<HBA_STATUS>(call.status(HBA_STATUS_ERROR));
    }
    return boardOf(handle) < boardCount() ? serve(boardOf(handle)) : HBA_STATUS_ERROR_INVALID_HANDLE;
}

// Fills one of the HBA API's lists, whose count is the room on entry and the number of entries on return.
template <typename List, typename Entry>
HBA_STATUS fillList(List& list, const std::vector<Entry>& entries)
{
    const size_t room = std::exchange(list.NumberOfEntries, static_cast<HBA_UINT32>(entries.size()));
    std::copy_n(entries.begin(), std::min(room, entries.size()), &list.entry[0]);
    return room < entries.size() ? HBA_STATUS_ERROR_MORE_DATA : HBA_STATUS_OK;
}

void addAttributeCalls(HBA_ENTRYPOINTSV2& calls);
void addTargetCalls(HBA_ENTRYPOINTSV2& calls);
void addBindingCalls(HBA_ENTRYPOINTSV2& calls);

} // namespace sim::hba
