// A NIC function's speed and bandwidth from its own properties, and an FCoE function's from the HBA API and its limit.
#include "model/cna/port_speed.h"

#include "base/text.h"
#include "model/cna/link_texts.h"
#include "platform/nqd_link.h"

namespace rized {
namespace {

// Turns speed and bandwidth figures into texts such as "500 MBit/sec" or "2.5 GBit/sec".
// GetPortSpeed picks the source by the function's protocol: stored properties for NIC and iSCSI,
// the caller's speed code and an NQD query for FCoE. The figures come in units of 100 or 10
// megabits, so they are scaled to megabits before they reach rateText.
std::string rateText(uint32_t megabits)
{
    if (megabits >= 1000)
        return formatText("%.2g GBit/sec", static_cast<float>(megabits) / 1000.0F);
    return formatText("%u MBit/sec", megabits);
}

std::optional<std::string> nicSpeed(const CnaFunctionProperties& own, uint32_t id)
{
    constexpr uint32_t kMegabitsPerUnit = 100;
    switch (id) {
    case RM_ATTR_SPEED_TEXT:
        return own.portSpeedText;
    case RM_ATTR_MIN_BANDWIDTH:
        return rateText(own.nic.MinBitsPerSecond * kMegabitsPerUnit);
    case RM_ATTR_MAX_BANDWIDTH: {
        // A maximum of 0 stands for no limit of its own, so the port's speed is the answer. A
        // value of 25 gives 2500 megabits, "2.5 GBit/sec".
        const uint32_t limit = own.nic.MaxBitsPerSecond * kMegabitsPerUnit;
        return limit == 0 ? own.portSpeedText : rateText(limit);
    }
    default:
        return std::nullopt;
    }
}

std::string fcoeLimit(uint32_t board, const HBAFeatureLogFile& log)
{
    constexpr uint32_t kMegabitsPerUnit = 10;
    uint16_t limit = 0;
    if (const uint32_t status = NQD_GetQoSLinkSpeed(board, &limit); status != NQD_OK) {
        log.entry("[GetPortSpeed] NQD_GetQoSLinkSpeed failed. returnStat=", status, "\n");
        return kMalNotAvailable;
    }
    return limit == NQD_QOS_NO_LIMIT ? "No Limit" : rateText(limit * kMegabitsPerUnit);
}

} // namespace

std::optional<std::string> GetPortSpeed(const CnaFunction& function, uint32_t id, std::optional<uint32_t> fcSpeed,
                                        const HBAFeatureLogFile& log)
{
    switch (function.GetCNAType()) {
    case RM_PROTOCOL_ISCSI:
        if (id == RM_ATTR_SPEED_TEXT)
            return function.properties()->portSpeedText;
        return std::nullopt;
    case RM_PROTOCOL_FCOE:
        // Without a code from the caller this falls through to no answer. A code that has no text
        // gives kMalNotAvailable.
        if (id == RM_ATTR_SPEED_TEXT && fcSpeed)
            return speedTextOfCode(*fcSpeed).value_or(kMalNotAvailable);
        if (id == RM_ATTR_MAX_BANDWIDTH)
            return fcoeLimit(function.place.board, log);
        return std::nullopt;
    default:
        return nicSpeed(*function.properties(), id);
    }
}

} // namespace rized
