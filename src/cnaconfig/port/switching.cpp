// A Fibre Channel port is switched through the driver's persistent link-down setting, a converged one through the tree.
#include "cnaconfig/port/switching.h"

#include "cnaconfig/port/converged_switching.h"
#include "firmware/download.h"
#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/log.h"
#include "frame/port_lock.h"
#include "platform/nqd_link.h"
#include "queries/attributes/builders.h"
#include "queries/link_settings.h"

namespace rized {
namespace {

constexpr uint32_t kBootEnabled = 1;

/// An attribute that the block lacks reads as 0.
RM_STATUS readAttribute(RM_STATUS (*build)(HBA_NAME, AttrBlockWriter&), HBA_NAME port, AttrId id, uint32_t& value)
{
    AttrBlockBuffer block;
    const RM_STATUS status = build(port, block.writer());
    if (status == RM_STATUS_OK)
        value = block.records().int32(id).value_or(0);
    return status;
}

RM_STATUS CRM_GetPhysPortState(HBA_NAME port, uint8_t& state)
{
    uint32_t value = 0;
    const RM_STATUS status = readAttribute(buildPortAttributes, port, RM_ATTR_PHYSICAL_PORT_STATE, value);
    state = static_cast<uint8_t>(value);
    return status;
}

RM_STATUS CRM_isBootEnabled(HBA_NAME port, bool& enabled)
{
    uint32_t value = 0;
    const RM_STATUS status = readAttribute(buildHbaAttributes, port, RM_ATTR_BOOT_STATE, value);
    enabled = value == kBootEnabled;
    return status;
}

RM_STATUS writeLinkDown(uint32_t board, bool linkDown)
{
    NqdDriverInfo driver{.drvInfoVer = NQD_DRIVER_INFO_V4};
    if (NQD_GetDrvInfo(board, &driver) != NQD_OK)
        return RM_STATUS_ERROR_LIBNQD;
    if ((driver.featureList & NQD_FEATURE_PERSIST_LINK_DOWN) == 0)
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    const uint32_t result = NQD_SetPersistLinkDown(board, linkDown ? 1 : 0);
    traceLine(Log::Locks, "CRM_SetPortEnabled: calling releaseHbaSemaphoreByBoardNumber");
    return result == NQD_OK ? RM_STATUS_OK : statusOfLinkDownFailure(result, RM_STATUS_ERROR_LIBNQD);
}

RM_STATUS switchLink(int board, bool enable, uint8_t state)
{
    traceLine(Log::Locks, "CRM_SetPortEnabled: calling acquireHbaSemaphoreByBoardNumber");
    PortLock lock = PortLock::byBoard(board);
    if (!lock) {
        traceLine(Log::Locks, "CRM_SetPortEnabled: error, unable to acquire HBA semaphore ");
        return lock.status();
    }

    const RM_STATUS status = writeLinkDown(board, !enable);
    // A link that is already held down comes back only with a reset.
    if (status == RM_STATUS_OK && enable && state == RM_PORTSTATE_DISABLED)
        RMDL_Reset(board);

    if (lock.release() != RM_STATUS_OK)
        traceLine(Log::Locks, "CRM_SetPortEnabled: error, unable to release HBA semaphore ");
    return status;
}

RM_STATUS switchFibreChannelPort(HBA_NAME port, bool enable, uint8_t state, uint8_t& result)
{
    const bool enabled = state != RM_PORTSTATE_DISABLED && state != RM_PORTSTATE_ONLINE_DISABLE_PENDING &&
                         state != RM_PORTSTATE_LINKDOWN_DISABLE_PENDING;
    if (enabled == enable)
        return RM_STATUS_OK;

    const int board = TvnGetBoardNumber(port);
    if (board == kNoBoard)
        return RM_STATUS_ERROR_INVALID_HANDLE;

    if (!enable) {
        bool boots = false;
        if (const RM_STATUS status = CRM_isBootEnabled(port, boots); status != RM_STATUS_OK)
            return status;
        if (boots)
            return RM_STATUS_ERROR_PORT_HAS_BOOT_SESSION;
    }

    const RM_STATUS status = switchLink(board, enable, state);
    if (status == RM_STATUS_OK)
        result = enable ? RM_PORT_SWITCHED : RM_PORT_DISABLED;
    return status;
}

RM_STATUS switchConvergedPort(HBA_NAME port, bool enable, uint8_t state, uint8_t& result)
{
    if ((state != RM_PORTSTATE_DISABLED) == enable)
        return RM_STATUS_OK;

    const RM_STATUS status = TVN_CNA_SetPortEnabled(port, enable);
    if (status == RM_STATUS_OK)
        result = RM_PORT_SWITCHED;
    return status;
}

} // namespace

RM_STATUS CRM_SetPortEnabled(HBA_NAME port, bool enable, uint8_t& result)
{
    if (capabilityRefused(port, RM_FEATURE_PORT_DISABLE))
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    result = RM_PORT_UNCHANGED;
    uint8_t state = 0;
    if (const RM_STATUS status = CRM_GetPhysPortState(port, state); status != RM_STATUS_OK)
        return status;
    return hasCapability(port, RM_FEATURE_ISTRELMOOR) ? switchConvergedPort(port, enable, state, result)
                                                      : switchFibreChannelPort(port, enable, state, result);
}

} // namespace rized
