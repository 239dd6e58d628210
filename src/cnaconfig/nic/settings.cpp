// Reading and setting a NIC function's network boot, bandwidth limits, SR-IOV and VEPA. The boot and switch setters
// first expire the model's copy of the function's attributes.
#include "cnaconfig/nic/settings.h"

#include "access/upcalls.h"
#include "cnaconfig/iscsi/debug_log.h"
#include "cnaconfig/qos.h"
#include "cnatree/nic.h"
#include "frame/capability.h"
#include "queries/upcalls.h"

#include <rized/attribute_ids.h>
#include <rized/model.h>

namespace rized {
namespace {

constexpr uint16_t kLowestLimit = 10;
constexpr uint16_t kHighestLimit = 1000;
constexpr uint32_t kLastBootableFunction = 1;

// A NIC function's node in the tree, for the length of one operation, whose name its traces carry.
class NicNode {
public:
    explicit NicNode(const char* operation) : operation_{operation} {}

    RM_STATUS find(HBA_NAME function)
    {
        QunaTag adapter = 0;
        QunaTag logical = 0;
        uint32_t index = 0;
        if (const RM_STATUS status = TvnGetCNATags(function, &adapter, &tag_, &logical, &index)) {
            iSCSI_WriteDebugLog("Could not get QUNA entity tag.\nTvnGetCNATags returned error 0x%08x.\n"
                                "Returning RM_STATUS_ERROR_ILLEGAL_MAC.",
                                status);
            return RM_STATUS_ERROR_ILLEGAL_MAC;
        }
        iSCSI_WriteDebugLog(
            "TvnGetCNATags returned:  WavebrkrTag=%d, PhysicalHBATag=%d, LogicalHbaTag=%d, LogicalIndex=%d.", adapter,
            tag_, logical, index);
        return RM_STATUS_OK;
    }

    RM_STATUS findAndRead(HBA_NAME function, MalNicPhysicalProperties& properties)
    {
        if (const RM_STATUS status = find(function))
            return status;
        return traced("MAL_GetNicPhysicalProperties", MAL_GetNicPhysicalProperties(tag_, properties));
    }

    RM_STATUS write(const MalNicPhysicalSettings& settings) const
    {
        return traced("MAL_SetNicPhysicalProperties", MAL_SetNicPhysicalProperties(tag_, settings));
    }

    RM_STATUS writeBoot(const char* method, bool enable) const
    {
        const auto text = method != nullptr ? std::optional<std::string_view>{method} : std::nullopt;
        return traced("MAL_SetNetbootParams", MAL_SetNetbootParams(tag_, text, enable));
    }

    void traceLimit(const char* which, uint16_t limit) const
    {
        iSCSI_WriteDebugLog("%s(): %s QoS Information\n", operation_, which);
        iSCSI_WriteDebugLog("  MaxBitsPerSecond  = %d\n", limit);
    }

private:
    RM_STATUS traced(const char* call, RM_STATUS status) const
    {
        if (status != RM_STATUS_OK)
            iSCSI_WriteDebugLog("%s(): %s() returned error 0x%08x.", operation_, call, status);
        return status;
    }

    const char* operation_;
    QunaTag tag_ = 0;
};

MalBool toSwitch(bool enable)
{
    return enable ? kMalTrue : kMalFalse;
}

RM_STATUS prepareBootChange(HBA_NAME function, NicNode& nic, MalNetworkBootConfiguration& boot)
{
    if (expireCachedAttributes(function) != RM_STATUS_OK)
        return RM_STATUS_ERROR;
    MalNicPhysicalProperties properties;
    if (const RM_STATUS status = nic.findAndRead(function, properties))
        return status;
    boot = properties.NetworkBootConfiguration;
    return boot.NetworkBootState == kMalUnknown ? RM_STATUS_ERROR_NIC_NOT_ALLOWED : RM_STATUS_OK;
}

RM_STATUS prepareSwitchChange(HBA_NAME function, HbaFeatureTag needed)
{
    return hasCapability(function, needed) ? expireCachedAttributes(function) : RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
}

} // namespace

RM_STATUS expireCachedAttributes(HBA_NAME function)
{
    uint32_t unused = 0;
    return _IntGetHBAFeature(function, RM_FEATURE_REFRESH_ATTRS, &unused);
}

bool CRM_NIC_isBootEnabled(HBA_NAME function)
{
    uint32_t number = 0;
    if (TvnGetCNAAttrInt32(function, RM_ATTR_PCI_FUNCTION, &number) == RM_STATUS_OK && number > kLastBootableFunction)
        return false;

    // From the tree: the model's copy is only as new as the last time that someone asked for the function's attributes.
    // Only a function that is set to boot counts. One on which network boot is not allowed (kMalUnknown) cannot boot
    // the host, so it must not keep its port from being disabled.
    MalNicPhysicalProperties properties;
    return NicNode{__func__}.findAndRead(function, properties) == RM_STATUS_OK &&
           properties.NetworkBootConfiguration.NetworkBootState == kMalTrue;
}

RM_STATUS CRM_NIC_SetBootEnabled(HBA_NAME function, bool enable)
{
    NicNode nic{__func__};
    MalNetworkBootConfiguration boot;
    if (const RM_STATUS status = prepareBootChange(function, nic, boot))
        return status;
    if (boot.NetworkBootState == toSwitch(enable))
        return RM_STATUS_OK;
    return nic.writeBoot(enable ? boot.NetworkBootMethod.c_str() : nullptr, enable);
}

RM_STATUS CRM_NIC_SetNetbootParams(HBA_NAME function, uint32_t enable, const char* parameters)
{
    NicNode nic{__func__};
    MalNetworkBootConfiguration boot;
    if (const RM_STATUS status = prepareBootChange(function, nic, boot))
        return status;
    if (enable == 0 && boot.NetworkBootState == kMalFalse)
        return RM_STATUS_OK;
    return nic.writeBoot(parameters, enable != 0);
}

RM_STATUS SetNetbootParams(HBA_NAME function, uint32_t enable, const char* parameters)
{
    if (!hasCapability(function, RM_FEATURE_IZ_NIC)) {
        uint32_t onBriskoCna = 0;
        if (const RM_STATUS status = _IntGetHBAFeature(function, RM_FEATURE_BRISKO_CNA, &onBriskoCna);
            status != RM_STATUS_OK)
            return status;
        if (onBriskoCna != 1)
            return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    }
    return CRM_NIC_SetNetbootParams(function, enable, parameters);
}

RM_STATUS CRM_NIC_GetQoS(HBA_NAME function, RM_QOS_INFO& qos)
{
    NicNode nic{__func__};
    MalNicPhysicalProperties properties;
    if (const RM_STATUS status = nic.findAndRead(function, properties))
        return status;

    qos.Version = RM_QOS_VERSION;
    qos.FunctionKind = RM_QOS_KIND_NIC;
    qos.nic.MaxBitsPerSecond = static_cast<uint16_t>(properties.MaxBitsPerSecond);
    nic.traceLimit("Current", qos.nic.MaxBitsPerSecond);
    return RM_STATUS_OK;
}

RM_STATUS CRM_NIC_SetQoS(HBA_NAME function, const RM_QOS_INFO& qos)
{
    NicNode nic{__func__};
    if (const RM_STATUS status = nic.find(function))
        return status;

    if (qos.Version != RM_QOS_VERSION) {
        iSCSI_WriteDebugLog("\n%s(): QoS structure version 0x%x, expected 0x%x", __func__, qos.Version, RM_QOS_VERSION);
        return RM_STATUS_ERROR_QOS_VERSION;
    }
    const uint16_t limit = qos.nic.MaxBitsPerSecond;
    if (limit < kLowestLimit || limit > kHighestLimit) {
        iSCSI_WriteDebugLog("\n%s(): MaxBitsPerSecond of 0x%x not in valid range of 0x%x to 0x%x", __func__, limit,
                            kLowestLimit, kHighestLimit);
        return RM_STATUS_ERROR_EXCEEDS_MAXIMUM;
    }
    nic.traceLimit("New", limit);
    return nic.write({.MaxBitsPerSecond = limit});
}

RM_STATUS CRM_NIC_SetSRIOVEnabled(HBA_NAME function, bool enable)
{
    if (const RM_STATUS status = prepareSwitchChange(function, RM_FEATURE_IZ_NIC))
        return status;
    NicNode nic{__func__};
    MalNicPhysicalProperties properties;
    if (const RM_STATUS status = nic.findAndRead(function, properties))
        return status;
    if (properties.SRIOVState == kMalUnknown)
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    return nic.write({.SRIOVState = toSwitch(enable)});
}

RM_STATUS CRM_NIC_SetVEPAState(HBA_NAME function, bool enable)
{
    if (const RM_STATUS status = prepareSwitchChange(function, RM_FEATURE_IZ_OSVANDA))
        return status;
    NicNode nic{__func__};
    if (const RM_STATUS status = nic.find(function))
        return status;
    return nic.write({.VEPAState = toSwitch(enable)});
}

} // namespace rized
