// Reading a port's identity, PHY, speed settings and link, and its beacon, throttle, VN-Tag and speed settings.
#include "model/cna/port.h"

#include "base/text.h"
#include "cnatree/controller.h"
#include "cnatree/core.h"
#include "model/convert.h"

#include <rized/status.h>

namespace rized {
namespace {

bool isSpeedMode(uint32_t mode)
{
    return mode >= RM_PHY_SPEED_MODE_DEFAULT && mode <= RM_PHY_SPEED_MODE_FORCE;
}

} // namespace

RM_STATUS eraseForRestart(QunaTag node, std::string_view action)
{
    const RM_STATUS status = MAL_EraseConfig(node, action, '\0');
    return status == RM_STATUS_OK ? RM_STATUS_REBOOT_REQUIRED : status;
}

void CnaPort::logFailedRead(std::string_view reader, RM_STATUS status) const
{
    log_.entry("[GetPortProps]", reader, " returned status= ", status, "\n .phys tag= ", tag_, "\n");
}

RM_STATUS CnaPort::logIfFailed(std::string_view message, RM_STATUS status) const
{
    if (status != RM_STATUS_OK)
        log_.entry(message, status, "\n");
    return status;
}

RM_STATUS CnaPort::GetProps()
{
    RM_STATUS status = readIdentity();
    if (properties()->is10GBaseT())
        status = readBaseTPhy();
    readSpeedSettings();
    return status;
}

RM_STATUS CnaPort::readIdentity()
{
    MalPortPhysicalProperties fresh;
    if (const RM_STATUS status = MAL_GetGroup_PortDiscoveryAndConfiguration(tag_, fresh); status != RM_STATUS_OK) {
        logFailedRead("MAL_GetGroup_PortDiscoveryAndConfiguration", status);
        return status;
    }
    properties_.update([&](CnaPortProperties& cached) {
        cached.PortNumber = fresh.PortNumber;
        cached.PortName = fresh.PortName;
        cached.identifier = portIdentifier(fresh.PortName);
        cached.interfaceName = fresh.InterfaceType;
        cached.FCoEWWPN = Convert::StringToHbaName(fresh.FCoEWWPN);
        cached.PortState = fresh.PortState;
        cached.BeaconState = fresh.BeaconState;
        cached.physicalLinkStatus = physicalLinkCode(fresh.PhysicalLinkStatus);
    });
    return RM_STATUS_OK;
}

RM_STATUS CnaPort::readBaseTPhy()
{
    Mal10GBaseTAttributes phy;
    if (const RM_STATUS status = MAL_10GBaseT_GetAttributes(tag_, phy); status != RM_STATUS_OK) {
        logFailedRead("MAL_10GBaseT_GetAttributes", status);
        return status;
    }
    properties_.update([&](CnaPortProperties& cached) { cached.phy = phy; });

    Mal10GBaseTStatistics counters;
    if (const RM_STATUS status = MAL_10GBaseT_GetStatistics(tag_, counters); status != RM_STATUS_OK) {
        logFailedRead("MAL_10GBaseT_GetStatistics", status);
        return status;
    }
    properties_.update([&](CnaPortProperties& cached) { cached.phyCounters = counters; });
    return RM_STATUS_OK;
}

// Many ports have no speed to set, so a failure here is not worth reporting.
void CnaPort::readSpeedSettings()
{
    MalPhyPortSpeedSettings fresh;
    if (MAL_GetPhyPortSpeedSettings(tag_, fresh) != RM_STATUS_OK)
        return;
    properties_.update([&](CnaPortProperties& cached) {
        if (!isSpeedMode(fresh.Mode))
            fresh.Mode = cached.speed.Mode;
        cached.speed = fresh;
    });
}

RM_STATUS CnaPort::UpdatePhysicalLinkStatus()
{
    std::string link;
    MalBool state = kMalUnknown;
    if (const RM_STATUS status = MAL_GetPhysicalLinkStatus(tag_, link, state); status != RM_STATUS_OK)
        return status;
    properties_.update([&](CnaPortProperties& cached) {
        cached.physicalLinkStatus = physicalLinkCode(link);
        cached.PortState = state;
    });
    return RM_STATUS_OK;
}

void CnaPort::setFcoePortState(uint32_t state)
{
    properties_.update([&](CnaPortProperties& cached) { cached.fcoePortState = state; });
}

void CnaPort::setFcoeName(HBA_NAME name)
{
    properties_.update([&](CnaPortProperties& cached) { cached.FCoEWWPN = name; });
}

RM_BEACON_STATE CnaPort::GetBeaconing() const
{
    MalPortPhysicalProperties fresh;
    const RM_STATUS status = logIfFailed(
        "[PortDiscoConfig::Beaconing] Get op failed (MAL_GetGroup_PortDiscoveryAndConfiguration). rmStatus=",
        MAL_GetGroup_PortDiscoveryAndConfiguration(tag_, fresh));
    if (status != RM_STATUS_OK || fresh.BeaconState > kMalTrue)
        return RM_BEACON_STATE_UNKNOWN;
    return fresh.BeaconState == kMalTrue ? RM_BEACON_STATE_ON : RM_BEACON_STATE_OFF;
}

RM_STATUS CnaPort::SetBeaconing(RM_BEACON_STATE state) const
{
    MalPortPhysicalSettings settings;
    if (state == RM_BEACON_STATE_ON || state == RM_BEACON_STATE_OFF)
        settings.Beacon = state == RM_BEACON_STATE_ON ? kMalTrue : kMalFalse;
    return logIfFailed("[PortDiscoConfig::Beaconing] Set op failed (MAL_SetPortPhysicalProperties). rmStatus=",
                       MAL_SetPortPhysicalProperties(tag_, settings));
}

RM_STATUS CnaPort::GetTxThrottle(uint32_t& throttle) const
{
    uint32_t fresh = 0;
    if (logIfFailed("[PortDiscoConfig::GetTxThrottle] Get op failed (MAL_GetTxThrottle). rmStatus=",
                    MAL_GetTxThrottle(tag_, fresh)) != RM_STATUS_OK)
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    throttle = fresh;
    return RM_STATUS_OK;
}

RM_STATUS CnaPort::SetTxThrottle(uint32_t throttle) const
{
    if (logIfFailed("[PortDiscoConfig::SetTxThrottle] Get op failed (MAL_SetTxThrottle). err=",
                    MAL_SetTxThrottle(tag_, throttle)) != RM_STATUS_OK)
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    return RM_STATUS_OK;
}

RM_STATUS CnaPort::SetVNTagConfigInfo(const rmvntagconfigInfo& config, uint32_t pciFunction,
                                      const FileToRead& file) const
{
    // Cut to fit the action's parameter, the path would name another file.
    if (fieldText(config.FilePath).size() > kMaxTreeText)
        return RM_STATUS_ERROR_ARG;
    return logIfFailed("[PortDiscoConfig::SetVNTagConfigInfo] Failed (MAL_VNTagConfigProvisionInfo). err=",
                       MAL_VNTagConfigProvisionInfo(tag_, pciFunction, file));
}

RM_STATUS CnaPort::SetPhyPortSpeed(std::string_view speed, RM_PHY_SPEED_MODE mode, int cableLength) const
{
    // A negative length goes out as its low byte.
    if (!isSpeedMode(mode) || cableLength > UINT8_MAX)
        return RM_STATUS_ERROR_ARG;
    return logIfFailed("[PortDiscoConfig::SetPhyPortSpeed] Get op failed (MAL_SetPhyPortSpeedSettings). err=",
                       MAL_SetPhyPortSpeedSettings(tag_, speed, mode, static_cast<uint8_t>(cableLength)));
}

RM_STATUS CnaPort::EraseConfig() const
{
    return eraseForRestart(tag_, "ErasePortAndDiscoveryConfiguration");
}

} // namespace rized
