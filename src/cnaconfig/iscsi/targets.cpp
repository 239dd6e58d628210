// Listing, adding, removing and configuring the targets of an initiator.
#include "cnaconfig/iscsi/targets.h"

#include "cnaconfig/counted_list.h"
#include "cnaconfig/iscsi/conversion.h"
#include "cnaconfig/iscsi/finders.h"
#include "cnaconfig/iscsi/login_settings.h"
#include "cnatree/enumerators.h"
#include "cnatree/iscsi/discovery.h"

namespace rized {
namespace {

void iSCSI_CopyFromMal_Target(const MalTargetProperties& from, RM_ISCSI_TARGET& to)
{
    copyText(to.TargetISCSIName, from.TargetISCSIName);
    copyText(to.TargetAlias, from.TargetAlias);
}

std::vector<MalTargetPortal> portalsInUse(const MalTargetProperties& target)
{
    std::vector<MalTargetPortal> portals = target.Portals;
    std::erase_if(portals, [](const MalTargetPortal& portal) { return portal.TargetPortNumber == 0; });
    return portals;
}

void setEtoLimits(RM_ISCSI_TARGET_INFO& properties, bool valid)
{
    properties.ETOValid = valid;
    properties.ETOMin = 0;
    properties.ETOMax = valid ? RM_ISCSI_MAX_ETO : 0;
}

// Adds the target, or the portal to the target that exists; `login` then names that portal.
RM_STATUS addTargetOrPortal(HBA_NAME port, QunaTag initiator, MalNewTarget& target, const RM_IP_INFO& portal,
                            MalTargetLogin& login)
{
    constexpr const char* kOperation = "CRM_iSCSI_AddTarget";

    const RM_STATUS added = MAL_AddTarget(initiator, target);
    if (added == RM_STATUS_ERROR_DUPLICATE) {
        if (const RM_STATUS status = CRM_AddTargetPortalToTarget(port, target.TargetName, portal))
            return reported(status, kOperation, "CRM_AddTargetPortalToTarget() returned:  ");
        login = {copyToMal(portal), portal.port};
    } else if (added != RM_STATUS_OK || target.Instance != 0) {
        return reported(added, kOperation, "MAL_AddTarget() returned:  ");
    }

    FoundTarget found;
    const RM_STATUS status = iSCSI_getTargetTag(initiator, target.TargetName, found);
    target.Instance = found.tag;
    return reported(status, kOperation, "iSCSI_getTargetTag() returned:  ");
}

} // namespace

RM_STATUS CRM_iSCSI_GetTargets(HBA_NAME port, bool refresh, RM_ISCSI_TARGET_LIST& list, int32_t first, int32_t count)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;
    list.limit = RM_ISCSI_MAX_TARGETS;
    if (refresh)
        MAL_RefreshTargets(tags.logical);

    std::vector<QunaTag> targets;
    if (const RM_STATUS status = MAL_EnumerateTargets(tags.logical, targets))
        return status;
    if (!hasRoom(list, targets.size()))
        return RM_STATUS_ERROR_MORE_DATA;

    const bool windowed = first >= 0 && count >= 0;
    const size_t begin = windowed ? static_cast<size_t>(first) : 0;
    const size_t end = windowed ? std::min(begin + static_cast<size_t>(count), targets.size()) : targets.size();
    for (size_t index = begin; index < end; ++index) {
        MalTargetProperties target;
        if (const RM_STATUS status = MAL_GetGroup_Target(targets[index], target))
            return status;
        RM_ISCSI_TARGET& entry = roomOf(list)[index];
        iSCSI_CopyFromMal_Target(target, entry);
        entry.flags = iSCSI_isTargetConnected(targets[index]);
    }
    list.count = begin > targets.size() ? 0 : static_cast<uint32_t>(targets.size());
    return RM_STATUS_OK;
}

RM_STATUS CRM_iSCSI_AddTarget(HBA_NAME port, bool logIn, bool boot, std::string_view name, const RM_IP_INFO& portal,
                              const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;

    MalNewTarget target{std::string{name.substr(0, kTargetNameLength)}, copyToMal(portal), portal.port, boot};
    MalTargetLogin login;
    if (const RM_STATUS status = addTargetOrPortal(port, tags.logical, target, portal, login))
        return status;

    const LoginSettingsWriter settings{
        .operation = __func__, .owner = MalLoginOwner::Target, .node = target.Instance, .mayBeUnsupported = false};
    if (const RM_STATUS status = settings.write(options, authentication))
        return status;

    if (logIn &&
        reported(MAL_TargetLogin(target.Instance, login), __func__, "MAL_TargetLogin() returned: ") != RM_STATUS_OK)
        return RM_STATUS_ERROR_TARGET_LOGIN;
    return RM_STATUS_OK;
}

RM_STATUS CRM_AddTargetPortalToTarget(HBA_NAME port, std::string_view name, const RM_IP_INFO& portal)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;
    FoundTarget target;
    if (const RM_STATUS status = iSCSI_getTargetTag(tags.logical, name, target)) {
        iSCSI_WriteDebugLog("%s(): iSCSI_getTargetTag for logical HBA %d target %s\n\treturned %d", __func__,
                            tags.index, std::string{name}.c_str(), status);
        return status;
    }

    if (std::ranges::any_of(target.Portals, [&](const MalTargetPortal& each) {
            return sameAddress(each.TargetIPAddress, portal) && each.TargetPortNumber == portal.port;
        })) {
        iSCSI_WriteDebugLog("%s(): target portal already in target's portal list.", __func__);
        return RM_STATUS_ERROR_DUPLICATE;
    }
    return reported(MAL_AddTargetPortalToTarget(target.tag, {copyToMal(portal), portal.port}), __func__,
                    "MAL_AddTargetPortalToTarget() returned ");
}

RM_STATUS CRM_iSCSI_RemoveTarget(HBA_NAME port, std::string_view name)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;
    FoundTarget target;
    if (const RM_STATUS status =
            iSCSI_getTargetTag(tags.logical, name, target, NameMatch::IgnoringCase, MAL_GetGroup_Target))
        return status;

    if ((iSCSI_isTargetConnected(target.tag) & RM_ISCSI_TARGET_CONNECTED) != 0) {
        iSCSI_WriteDebugLog("%s(): Target has connected sessions and cannot be removed.", __func__);
        return RM_STATUS_ERROR_TARGET_HAS_SESSIONS;
    }
    return reported(MAL_DelTarget(tags.logical, target.tag), __func__, "MAL_DelTarget() returned:  ");
}

RM_STATUS CRM_iSCSI_GetTargetProperties(HBA_NAME port, std::string_view name, RM_ISCSI_TARGET_INFO& properties)
{
    setEtoLimits(properties, true);
    FoundTarget target;
    if (const RM_STATUS status = findTarget(port, name, NameMatch::Exact, target))
        return status;

    iSCSI_CopyFromMal_Target(target, properties.Target);
    properties.Target.flags = iSCSI_isTargetConnected(target.tag);
    if (target.ETO == kMalEtoNotAvailable)
        setEtoLimits(properties, false);
    else
        properties.ETO = static_cast<uint16_t>(target.ETO);
    properties.PortalCount = static_cast<uint8_t>(portalsInUse(target).size());
    return RM_STATUS_OK;
}

RM_STATUS CRM_iSCSI_SetTargetProperties(HBA_NAME port, std::string_view name, RM_ISCSI_TARGET_INFO& properties)
{
    setEtoLimits(properties, true);
    if (properties.ETO > RM_ISCSI_MAX_ETO)
        return RM_STATUS_ERROR_EXCEEDS_MAXIMUM;
    FoundTarget target;
    if (const RM_STATUS status = findTarget(port, name, NameMatch::Exact, target))
        return status;

    const RM_STATUS status = MAL_SetTargetProperties(target.tag, properties.ETO);
    if (status != RM_STATUS_ERROR_NOT_SUPPORTED)
        return reported(status, __func__, "MAL_SetTargetProperties() returned ");
    iSCSI_WriteDebugLog("%s(): MAL_SetTargetProperties() not supported.", __func__);
    return RM_STATUS_OK;
}

RM_STATUS CRM_iSCSI_GetTargetLoginAuthProperties(HBA_NAME port, std::string_view name, RM_AUTH_INFO& authentication,
                                                 RM_LOGIN_OPTIONS& options)
{
    FoundTarget target;
    if (const RM_STATUS status = findTarget(port, name, NameMatch::Exact, target))
        return status;

    options = iSCSI_CopyFromMal_LoginOptions(target.LoginOptions);
    iSCSI_CopyFromMal_AuthInfo(target.Authentication, authentication);
    return RM_STATUS_OK;
}

RM_STATUS CRM_iSCSI_SetTargetLoginAuthProperties(HBA_NAME port, std::string_view name,
                                                 const RM_AUTH_INFO* authentication, const RM_LOGIN_OPTIONS* options)
{
    FoundTarget target;
    if (const RM_STATUS status = findTarget(port, name, NameMatch::Exact, target))
        return status;

    const LoginSettingsWriter settings{__func__, MalLoginOwner::Target, target.tag};
    const RM_STATUS status = settings.write(authentication, target.Authentication);
    return status != RM_STATUS_OK ? status : settings.write(options);
}

RM_STATUS CRM_iSCSI_GetTargetPortals(HBA_NAME port, std::string_view name, RM_TARGET_PORTAL_LIST& list)
{
    list.limit = RM_ISCSI_MAX_TARGET_PORTALS;
    FoundTarget target;
    if (const RM_STATUS status = findTarget(port, name, NameMatch::Exact, target))
        return status;

    // Unlike the other lists, a short one is filled as far as it goes.
    std::vector<MalTargetPortal> portals = portalsInUse(target);
    const size_t needed = portals.size();
    keepFirst(portals, list.count);
    fillList(list, portals, [](const MalTargetPortal& portal, RM_TARGET_PORTAL& entry) {
        copyFromMal(portal.TargetIPAddress, portal.TargetPortNumber, entry.Address);
        entry.PortalGroupTag = static_cast<uint16_t>(portal.PortalGroupTag);
    });
    return hasRoom(list, needed) ? RM_STATUS_OK : RM_STATUS_ERROR_MORE_DATA;
}

RM_STATUS CRM_iSCSI_SetTargetPortalProperties(HBA_NAME port)
{
    IscsiTags tags;
    const RM_STATUS status = iSCSI_GetTags(port, tags);
    return status != RM_STATUS_OK ? status : RM_STATUS_ERROR_NOT_SUPPORTED;
}

} // namespace rized
