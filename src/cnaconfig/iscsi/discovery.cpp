// The send-target portals of an initiator.
#include "cnaconfig/iscsi/discovery.h"

#include "cnaconfig/counted_list.h"
#include "cnaconfig/iscsi/conversion.h"
#include "cnaconfig/iscsi/login_settings.h"
#include "cnaconfig/iscsi/tags.h"
#include "cnatree/enumerators.h"
#include "cnatree/iscsi/discovery.h"

namespace rized {
namespace {

struct PortalSearch {
    const char* operation;
    RM_STATUS whenMissing;
    bool anyPortWillDo = true; ///< if no portal has both the address and the port
    const char* readFailure = "MAL_GetSendTargetPortals() returned: ";
};

RM_STATUS readPortals(QunaTag initiator, std::vector<MalSendTargetPortal>& portals)
{
    const RM_STATUS status = MAL_GetSendTargetPortals(initiator, portals);
    keepFirst(portals, RM_ISCSI_MAX_SEND_TARGET_PORTALS);
    return status;
}

RM_STATUS findPortal(QunaTag initiator, const RM_IP_INFO& address, const PortalSearch& search, QunaTag& portal)
{
    std::vector<MalSendTargetPortal> portals;
    if (const RM_STATUS status = readPortals(initiator, portals))
        return reported(status, search.operation, search.readFailure);

    const auto hasAddress = [&](const MalSendTargetPortal& each) { return sameAddress(each.IpAddress, address); };
    auto found = std::ranges::find_if(
        portals, [&](const MalSendTargetPortal& each) { return hasAddress(each) && each.PortNumber == address.port; });
    if (found == portals.end() && search.anyPortWillDo)
        found = std::ranges::find_if(portals, hasAddress);

    // The tags come in the order of the portals, unless someone else has just removed one.
    std::vector<QunaTag> tags;
    if (found != portals.end()) {
        if (const RM_STATUS status = MAL_EnumerateSendTargetPortals(initiator, tags))
            return reported(status, search.operation, "MAL_EnumerateSendTargetPortals() returned:  ");
    }
    const auto index = static_cast<size_t>(found - portals.begin());
    if (index >= tags.size()) {
        iSCSI_WriteDebugLog("%s():  portal not found.", search.operation);
        return search.whenMissing;
    }
    portal = tags[index];
    return RM_STATUS_OK;
}

RM_STATUS iSCSI_getSendTargetPortalTag(QunaTag initiator, const RM_IP_INFO& address, QunaTag& portal)
{
    return findPortal(initiator, address, {__func__, RM_STATUS_ERROR}, portal);
}

MaliSCSIPortal iSCSI_CopyToMal_iSCSIPortal(const RM_IP_INFO& address)
{
    return {copyToMal(address), address.port};
}

} // namespace

RM_STATUS CRM_iSCSI_GetSendTargetPortals(HBA_NAME port, RM_SEND_TARGET_PORTAL_LIST& list)
{
    list.limit = RM_ISCSI_MAX_SEND_TARGET_PORTALS;
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;
    std::vector<MalSendTargetPortal> portals;
    if (readPortals(tags.logical, portals) != RM_STATUS_OK)
        return RM_STATUS_ERROR;

    return fillList(list, portals, [](const MalSendTargetPortal& portal, RM_IP_INFO& entry) {
        copyFromMal(portal.IpAddress, portal.PortNumber, entry);
    });
}

RM_STATUS CRM_iSCSI_AddSendTargetPortal(HBA_NAME port, const RM_IP_INFO& address, const RM_LOGIN_OPTIONS* options,
                                        const RM_AUTH_INFO* authentication)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;
    if (const RM_STATUS status = MAL_AddSendTargetPortal(tags.logical, iSCSI_CopyToMal_iSCSIPortal(address)))
        return reported(status, __func__, "MAL_AddSendTargetPortal() returned ", "\n");

    QunaTag portal = 0;
    if (const RM_STATUS status = iSCSI_getSendTargetPortalTag(tags.logical, address, portal))
        return reported(status, __func__, "iSCSI_getSendTargetPortalTag() returned ");
    const LoginSettingsWriter settings{__func__, MalLoginOwner::SendTargetPortal, portal};
    if (const RM_STATUS status = settings.write(options, authentication))
        return status;

    if (reported(MAL_DiscoverTargets(portal), __func__, "MAL_DiscoverTargets() returned ", "\n") != RM_STATUS_OK)
        return RM_STATUS_ERROR_TARGET_DISCOVERY;
    return RM_STATUS_OK;
}

RM_STATUS CRM_iSCSI_RemoveSendTargetPortal(HBA_NAME port, const RM_IP_INFO& address)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;
    QunaTag portal = 0;
    if (const RM_STATUS status = iSCSI_getSendTargetPortalTag(tags.logical, address, portal))
        return reported(status, __func__, "iSCSI_getSendTargetPortalTag() returned ");

    return reported(MAL_DelSendTargetPortal(tags.logical, portal), __func__, "MAL_DelSendTargetPortal() returned: ");
}

RM_STATUS CRM_iSCSI_GetSendTargetPortalProperties(HBA_NAME port, const RM_IP_INFO& address,
                                                  RM_SEND_TARGET_PORTAL_PROPERTIES& properties)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;
    QunaTag portal = 0;
    const PortalSearch search{.operation = __func__,
                              .whenMissing = RM_STATUS_ERROR_NO_SUCH_ENTITY,
                              .anyPortWillDo = false,
                              .readFailure = "MAL_GetSendTargetPortals() \nreturned:  "};
    if (const RM_STATUS status = findPortal(tags.logical, address, search, portal))
        return status;
    MalSendTargetPortalProperties found;
    if (const RM_STATUS status = MAL_GetSendTargetPortalProperties(portal, found))
        return reported(status, __func__, "MAL_GetSendTargetPortalProperties() returned:  ");

    properties.Address = address;
    properties.LoginOptions = iSCSI_CopyFromMal_LoginOptions(found.LoginOptions);
    iSCSI_CopyFromMal_AuthInfo(found.Authentication, properties.Authentication);
    properties.reserved = 0;
    return RM_STATUS_OK;
}

RM_STATUS CRM_iSCSI_SetSendTargetPortalProperties(HBA_NAME port, const RM_IP_INFO& address,
                                                  const RM_SEND_TARGET_PORTAL_PROPERTIES& properties)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;
    QunaTag portal = 0;
    const PortalSearch search{.operation = __func__,
                              .whenMissing = RM_STATUS_ERROR_NO_SUCH_ENTITY,
                              .readFailure = "MAL_GetSendTargetPortals() returned:  "};
    if (const RM_STATUS status = findPortal(tags.logical, address, search, portal))
        return status;

    const LoginSettingsWriter settings{__func__, MalLoginOwner::SendTargetPortal, portal};
    return settings.write(&properties.LoginOptions, &properties.Authentication);
}

} // namespace rized
