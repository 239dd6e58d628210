// The statuses for the driver's failure codes, which mean something else in each of its virtual-port calls.
#pragma once

#include "platform/nqd_vport.h"

#include <rized/status.h>

#include <algorithm>
#include <span>

namespace rized {

struct VportFailure {
    uint32_t code;
    RM_STATUS status;
};

inline RM_STATUS statusOfVportFailure(uint32_t code, std::span<const VportFailure> meanings)
{
    const auto found = std::ranges::find(meanings, code, &VportFailure::code);
    return found != meanings.end() ? found->status : RM_STATUS_ERROR;
}

/// The code of a creation whose ready-check bits tell what is wrong.
inline constexpr uint32_t kCreateNotReady = 1;

/// In the order in which a missing bit is reported.
inline constexpr VportFailure kReadyCheckFailures[] = {
    {NQD_NPIV_ADAPTER_SUPPORT, RM_STATUS_ERROR_HBA_NO_VPORTS},
    {NQD_NPIV_PARAMETER_SET, RM_STATUS_ERROR_NPIV_DISABLED},
    {NQD_NPIV_JXI_MODE, RM_STATUS_ERROR_JXI3_IN_USE},
    {NQD_NPIV_ADAPTER_RESOURCES, RM_STATUS_ERROR_HBA_RESOURCES},
    {NQD_NPIV_LINK_UP, RM_STATUS_ERROR_VPORT_LINK_DOWN},
    {NQD_NPIV_FABRIC, RM_STATUS_ERROR_NO_FABRIC},
    {NQD_NPIV_FABRIC_SUPPORT, RM_STATUS_ERROR_FABRIC_NO_VPORTS},
    {NQD_NPIV_FABRIC_RESOURCES, RM_STATUS_ERROR_FABRIC_RESOURCES},
};

inline constexpr VportFailure kCreateFailures[] = {
    {2, RM_STATUS_ERROR_HBA_NO_VPORTS},       {3, RM_STATUS_ERROR_VPORT_RESOURCES},
    {4, RM_STATUS_ERROR_VPORT_RESOURCES},     {5, RM_STATUS_ERROR_VPORT_EXISTS},
    {6, RM_STATUS_ERROR_VPORT_INVALID_WWPN},  {7, RM_STATUS_ERROR_VPORT_LINK_DOWN},
    {8, RM_STATUS_ERROR_HBA_NO_VPORTS},       {9, RM_STATUS_ERROR_VPORT_RESOURCES},
    {10, RM_STATUS_ERROR_INVALID_ACCESS_KEY}, {11, RM_STATUS_ERROR_INVALID_HANDLE},
    {12, RM_STATUS_ERROR_HBA_NO_VPORTS},
};

inline constexpr VportFailure kDeleteFailures[] = {
    {2, RM_STATUS_ERROR_HBA_NO_VPORTS},       {3, RM_STATUS_ERROR_INVALID_HANDLE},
    {4, RM_STATUS_ERROR_VPORT_INVALID_WWPN},  {5, RM_STATUS_ERROR_VPORT_INVALID_WWPN},
    {6, RM_STATUS_ERROR_VPORT_INVALID_WWPN},  {7, RM_STATUS_ERROR_VPORT_LINK_DOWN},
    {10, RM_STATUS_ERROR_INVALID_ACCESS_KEY}, {15, RM_STATUS_ERROR_VPORT_THIRD_PARTY},
};

inline constexpr VportFailure kAttributeFailures[] = {
    {2, RM_STATUS_ERROR_HBA_NO_VPORTS},
    {3, RM_STATUS_ERROR_INVALID_HANDLE},
    {4, RM_STATUS_ERROR_VPORT_INVALID_WWPN},
};

inline constexpr VportFailure kListFailures[] = {
    {2, RM_STATUS_ERROR_HBA_NO_VPORTS},
    {3, RM_STATUS_ERROR_INVALID_HANDLE},
};

} // namespace rized
