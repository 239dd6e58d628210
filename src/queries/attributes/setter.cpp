// The attributes that can be changed.
#include "queries/attributes/setter.h"

#include "frame/capability.h"
#include "queries/link_settings.h"
#include "queries/upcalls.h"

#include <rized/model.h>
#include <rized/status.h>

namespace rized {

RM_STATUS LocalSetAdapterAttribute(HBA_NAME port, AttrId id, ByteView value)
{
    if (value.size() != sizeof(uint32_t))
        return RM_STATUS_ERROR_ARG;
    const uint32_t number = ByteReader{value, ByteOrder::Host}.u32();

    switch (id) {
    case RM_ATTR_VNTAG_STATE:
        return TvnCNASetVNTagState(port, number);
    case RM_ATTR_PFC_THROTTLE:
        if (!hasCapability(port, RM_FEATURE_IZ_FCOE))
            return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
        return TvnCNASetPfcThrottle(port, number);
    case RM_ATTR_SRIOV_STATE:
        return CRM_NIC_SetSRIOVEnabled(port, number != 0);
    case RM_ATTR_ISCSI_BOOT_BIOS:
        return CRM_iSCSI_SetBootBiosEnabled(port, number != 0);
    case RM_ATTR_FEC_STATE:
        if (!hasCapability(port, RM_FEATURE_FEC_ENABLE))
            return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
        return CRM_SetFecEnable(port, static_cast<uint8_t>(number));
    case RM_ATTR_VEPA_STATE:
        return CRM_NIC_SetVEPAState(port, number != 0);
    default:
        return RM_STATUS_ERROR_ARG;
    }
}

} // namespace rized
