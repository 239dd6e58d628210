// Driver parameters as the tests look at them.
#pragma once

#include "support/files.h"
#include "support/host.h"

#include <rized/driver_params.h>

namespace rized::test {

// Reads driver parameters through the library's list queries and picks single values out of them
// by name. A failed query or a missing name throws, so a test stops with a message and does not go
// on with a made-up value. Running values belong to a board, while stored ones are the global
// values asked through board 0.
inline constexpr uint32_t kPermanent = RM_DP_SET_PERMANENT;
inline constexpr uint32_t kGlobal = RM_DP_SET_GLOBAL;

inline const Json kOldDriver{{"kind", "orvela"}, {"driver", {{"version", "7.4.0"}}}};

using ListQuery = RM_STATUS (*)(HBA_NAME, DriverParamEntry*, uint32_t*);

inline std::vector<DriverParamEntry> listOf(ListQuery query, uint32_t board)
{
    std::vector<DriverParamEntry> list(RM_MAX_DRIVER_PARAMS);
    // The count goes in as the room of the list and comes back as the number of entries, to which
    // the list is then cut.
    uint32_t count = RM_MAX_DRIVER_PARAMS;
    if (const RM_STATUS status = query(portName(board), list.data(), &count))
        throw std::runtime_error{"the list failed with " + std::to_string(status)};
    list.resize(count);
    return list;
}

inline uint32_t valueIn(std::span<const DriverParamEntry> list, std::string_view name)
{
    for (const DriverParamEntry& entry : list) {
        // The comparison is exact, and the first entry with the name wins.
        if (entry.name == name)
            return entry.cur;
    }
    throw std::runtime_error{"the list has no " + std::string{name}};
}

inline uint32_t runningValue(uint32_t board, std::string_view name)
{
    return valueIn(listOf(LRM_GetDriverParams, board), name);
}

inline uint32_t storedValue(std::string_view name)
{
    return valueIn(listOf(LRM_GetDriverParamsGlobal, 0), name);
}

// "name:dyn" for each entry, joined by blanks.
inline std::string summaryOf(std::span<const DriverParamEntry> list)
{
    std::string summary;
    for (const DriverParamEntry& entry : list)
        summary += (summary.empty() ? "" : " ") + std::string{entry.name} + ":" + std::to_string(entry.dyn);
    return summary;
}

} // namespace rized::test
