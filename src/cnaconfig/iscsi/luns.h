// The LUNs of a target. <rized/iscsi.h> describes the operations.
#pragma once

#include <rized/iscsi_records.h>

#include <string_view>

namespace rized {

RM_STATUS CRM_iSCSI_GetLuns(HBA_NAME port, std::string_view name, RM_LUN_LIST& list);
RM_STATUS CRM_iSCSI_GetLunProperties(HBA_NAME port, std::string_view name, uint32_t number, RM_LUN_PROPS& properties);

/// The tree writes a LUN as 16 hexadecimal digits, its first byte last. Any other text is LUN 0.
uint32_t iSCSI_LunStrToLunNum(std::string_view text);

} // namespace rized
