// The settings of a Fibre Channel link that the port attributes report.
#include "queries/link_settings.h"

#include "access/jxi_config/settings.h"
#include "access/readings.h"
#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/log.h"
#include "platform/nqd_link.h"

#include <rized/attribute_ids.h>
#include <rized/model.h>

namespace rized {
namespace {

constexpr size_t kTopologyFlagsWord = 1;
constexpr uint32_t kTopologyFecOn = 0x400;

// The set-features command for forward error correction.
constexpr uint32_t kFecFeature = 6;
constexpr uint32_t kFecEnable = 0x10000;
constexpr uint32_t kFibreChannelLinkType = 0x40;
constexpr uint32_t kPortNumberLimit = 63;

bool canHoldLinkDown(HBA_NAME port)
{
    uint64_t features = 0;
    return capabilityOf(port, RM_FEATURE_PORT_DISABLE).value_or(0) != 0 &&
           !hasCapability(port, RM_FEATURE_ISTRELMOOR) &&
           TvnGetFCAttrInt64ByWwn(port, RM_ATTR_DRIVER_FEATURES, &features) == RM_STATUS_OK &&
           (features & NQD_FEATURE_PERSIST_LINK_DOWN) != 0;
}

} // namespace

RM_STATUS CRM_GetLinkInfo(uint32_t board, uint8_t& linkState)
{
    NqdLinkInfo info{};
    if (const uint32_t result = NQD_GetLinkInfo(board, &info); result != NQD_OK) {
        trace(Log::Error, "CRM_GetLinkInfo: returned status = %d, linkInfo.a_linkState = %d.\n", result,
              info.a_linkState);
        return RM_STATUS_ERROR;
    }
    linkState = info.a_linkState;
    return RM_STATUS_OK;
}

RM_STATUS CRM_GetPersistLinkDownCfg(uint32_t board, bool& linkDown)
{
    uint16_t flag = 0;
    const uint32_t result = NQD_GetPersistLinkDown(board, &flag);
    if (result == NQD_OK) {
        linkDown = flag != 0;
        return RM_STATUS_OK;
    }

    trace(Log::Error, "CRM_GetPersistLinkDown: returned status = %d, linkDown = %d.\n", result, flag);
    return statusOfLinkDownFailure(result, RM_STATUS_ERROR);
}

RM_STATUS statusOfLinkDownFailure(uint32_t result, RM_STATUS otherwise)
{
    switch (result) {
    case NQD_LINK_DOWN_UNSUPPORTED:
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    case NQD_LINK_DOWN_BAD_BOARD:
        return RM_STATUS_ERROR_INVALID_HANDLE;
    case NQD_LINK_DOWN_BAD_VALUE:
        return RM_STATUS_ERROR_INVALID_STATE;
    default:
        return otherwise;
    }
}

void updateFCPortState(HBA_NAME port, HBA_PORTSTATE& state)
{
    const int board = TvnGetBoardNumber(port);
    bool linkDown = false;
    uint8_t linkState = 0;
    if (board == kNoBoard || !canHoldLinkDown(port) || CRM_GetPersistLinkDownCfg(board, linkDown) != RM_STATUS_OK ||
        CRM_GetLinkInfo(board, linkState) != RM_STATUS_OK)
        return;
    if (!linkDown || linkState == 0 || linkState > NQD_LINK_HELD_DOWN)
        return;

    if (linkState == NQD_LINK_HELD_DOWN)
        state = RM_PORTSTATE_DISABLED;
    else if (state == HBA_PORTSTATE_ONLINE)
        state = RM_PORTSTATE_ONLINE_DISABLE_PENDING;
    else if (state == HBA_PORTSTATE_LINKDOWN)
        state = RM_PORTSTATE_LINKDOWN_DISABLE_PENDING;
}

RM_STATUS CRM_GetFecEnable(HBA_NAME port, uint8_t& enabled)
{
    if (capabilityRefused(port, RM_FEATURE_FEC_ENABLE))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;

    LinkTopology topology{};
    const RM_STATUS status = ReadTopology(TvnGetBoardNumber(port), topology);
    if (status == RM_STATUS_OK)
        enabled = (topology[kTopologyFlagsWord] & kTopologyFecOn) != 0 ? 1 : 0;
    return status;
}

RM_STATUS CRM_SetFecEnable(HBA_NAME port, uint8_t enable)
{
    uint8_t enabled = 0;
    if (const RM_STATUS status = CRM_GetFecEnable(port, enabled); status != RM_STATUS_OK || enabled == enable)
        return status;

    const int board = TvnGetBoardNumber(port);
    const uint32_t portNumber = TvnGetPortNumber(board);
    const uint32_t parameter =
        (enable != 0 ? kFecEnable : 0) | kFibreChannelLinkType | (portNumber < kPortNumberLimit ? portNumber : 0);
    return SC_CommonSetFeature(board, kFecFeature, bytesOf(parameter));
}

} // namespace rized
