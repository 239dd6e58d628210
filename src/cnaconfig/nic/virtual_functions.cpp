// Listing a NIC function's virtual functions by address, and reading the link and speed of one.
#include "cnaconfig/nic/virtual_functions.h"

#include "base/text.h"
#include "cnaconfig/counted_list.h"
#include "cnatree/nic.h"
#include "frame/capability.h"
#include "frame/hba_name.h"

#include <rized/model.h>

namespace rized {
namespace {

constexpr uint32_t kMegabitsPerGigabit = 1000;

RM_STATUS findNicTag(HBA_NAME function, QunaTag& nic)
{
    QunaTag adapter = 0;
    QunaTag logical = 0;
    uint32_t index = 0;
    return TvnGetCNATags(function, &adapter, &nic, &logical, &index);
}

uint32_t linkStateOf(std::string_view text)
{
    if (equalsIgnoringCase(text, "up"))
        return RM_VF_LINK_UP;
    return equalsIgnoringCase(text, "down") ? RM_VF_LINK_DOWN : RM_VF_LINK_UNKNOWN;
}

std::string speedText(uint32_t megabits)
{
    return megabits < kMegabitsPerGigabit ? formatText("%d MBit/sec", megabits)
                                          : formatText("%d GBit/sec", megabits / kMegabitsPerGigabit);
}

} // namespace

RM_STATUS CRM_GetNicSriovVfAddrList(HBA_NAME function, RM_SRIOV_VF_ADDR_LIST& list)
{
    if (list.count == 0)
        return RM_STATUS_ERROR_ARG;
    if (!hasCapability(function, RM_FEATURE_IZ_NIC))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    QunaTag nic = 0;
    if (const RM_STATUS status = findNicTag(function, nic))
        return status;

    std::vector<MalMacBytes> addresses;
    if (const RM_STATUS status = MAL_EnumNIC_SRIOV_VFs(nic, addresses)) {
        list.count = 0;
        return status;
    }
    return fillList(list, addresses, [](const MalMacBytes& address, HBA_NAME& entry) { entry = toName(address); });
}

RM_STATUS CRM_GetNicSriovVfProps(HBA_NAME function, HBA_NAME virtualFunction, RM_SRIOV_VF_PROPS& properties)
{
    if (!hasCapability(function, RM_FEATURE_IZ_NIC))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    if (properties.version != RM_SRIOV_VF_PROPS_VERSION) {
        properties.version = RM_SRIOV_VF_PROPS_VERSION;
        return RM_STATUS_ERROR_BAD_VERSION;
    }
    QunaTag nic = 0;
    if (const RM_STATUS status = findNicTag(function, nic))
        return status;

    MalMacBytes address{};
    copyBytes(address, virtualFunction.bytes);
    MalNicSriovVfProps read;
    if (const RM_STATUS status = MAL_GetNIC_SRIOV_VFProps(nic, address, read))
        return status;

    properties.flags = 0;
    properties.vlanId = read.VLANID;
    properties.linkState = linkStateOf(read.LinkStatus);
    copyText(properties.speed, speedText(read.TxRate));
    return RM_STATUS_OK;
}

} // namespace rized
