// The table of names, and the lookups in it.
#include "model/tag_names.h"

#include <algorithm>
#include <array>

namespace rized {
namespace {

struct TagName {
    HbaFeatureTag tag;
    std::string_view name;
};

constexpr std::string_view kNoName = "notfound";

constexpr auto kTagNames = std::to_array<TagName>({
    {RM_FEATURE_RESET, "reset"},
    {RM_FEATURE_FW_DOWNLOAD, "fwdownload"},
    {RM_FEATURE_BOOT_FROM_SAN, "bootfromsan"},
    {RM_FEATURE_CHANGE_WWN, "changewwn"},
    {RM_FEATURE_TARGET_MAP, "targetmap"},
    {RM_FEATURE_DRIVER_PARAMS, "drvparams"},
    {RM_FEATURE_QUICK_TEST, "quicktest"},
    {RM_FEATURE_POST_TEST, "posttest"},
    {RM_FEATURE_PCI_REGISTERS, "pciregs"},
    {RM_FEATURE_FLASH_LOAD_LIST, "flashloadlist"},
    {RM_FEATURE_WAKEUP_PARAMS, "wakeups"},
    {RM_FEATURE_BEACON, "beacon"},
    {RM_FEATURE_ADVANCED_DIAG, "advdiag"},
    {RM_FEATURE_PCI_LOOPBACK, "pciloop"},
    {RM_FEATURE_INTERNAL_LOOPBACK, "intloop"},
    {RM_FEATURE_EXTERNAL_LOOPBACK, "extloop"},
    {RM_FEATURE_ECHO_TEST, "echotest"},
    {RM_FEATURE_DHCHAP, "dhchap"},
    {RM_FEATURE_LUN_MASKING, "lunmasking"},
    {RM_FEATURE_VPORT, "vport"},
    {RM_FEATURE_CEE_DOWNLOAD, "ceedownload"},
    {RM_FEATURE_CEE_CONFIG, "ceeconfig"},
    {RM_FEATURE_DIAG_DUMP, "diagdump"},
    {RM_FEATURE_INFINITE_TEST, "infinitetest"},
    {RM_FEATURE_PATTERN_TEST, "patterntest"},
    {RM_FEATURE_STATISTICS, "statistics"},
    {RM_FEATURE_TRANSCEIVER, "transceiver"},
    {RM_FEATURE_VPD, "vpd"},
    {RM_FEATURE_LOOP_MAP, "loopmap"},
    {RM_FEATURE_WWN_MGMT_DIALOG, "wwnmgmtdialog"},
    {RM_FEATURE_ENABLE_BOOT_FROM_SAN, "enablebfs"},
    {RM_FEATURE_PORT_DISABLE, "portdisable"},
    {RM_FEATURE_OS_SUPPORTS_SRIOV, "os_support_sriov"},
    {RM_FEATURE_SECURE_MGMT, "secure mgmt"},
    {RM_FEATURE_BLADE, "blade"},
    {RM_FEATURE_NV_LOG, "nvlog"},
    {RM_FEATURE_TEMPERATURE, "temperature"},
    {RM_FEATURE_COMSTAR, "comstar"},
    {RM_FEATURE_FCOE, "fcoe"},
    {RM_FEATURE_IBM_PSERIES, "ibm_pseries"},
    {RM_FEATURE_GORVIK, "gorvik"},
    {RM_FEATURE_ORVELA_ENTERPRISE, "orvelaenterprise"},
    {RM_FEATURE_ORVELA_BLADE, "orvelablade"},
    {RM_FEATURE_HALVANE, "halvane"},
    {RM_FEATURE_CENDRAL, "cendral"},
    {RM_FEATURE_DRAVIK, "dravik"},
    {RM_FEATURE_BRISKO_FC, "brisko_FC"},
    {RM_FEATURE_BRISKO_CNA, "brisko_CNA"},
    {RM_FEATURE_REFRESH_ATTRS, "Refresh_Attrs"},
    {RM_FEATURE_ISTRELMOOR, "istrelmoor"},
    {RM_FEATURE_IZ_ISCSI, "iz_iSCSI"},
    {RM_FEATURE_IZ_NIC, "iz_NIC"},
    {RM_FEATURE_IZ_FCOE, "iz_FCoE"},
    {RM_FEATURE_IZ_NIC_OR_ISCSI, "iz_NIC_or_iSCSI"},
    {RM_FEATURE_IZ_ADAPTER_COUNT, "iz_wq_count"},
    {RM_FEATURE_IZ_ISCSI_COUNT, "iz_iSCSI_phy_count"},
    {RM_FEATURE_IZ_FCOE_COUNT, "iz_FCoE_count"},
    {RM_FEATURE_IZ_NIC_COUNT, "iz_NIC_count"},
    {RM_FEATURE_IZ_FW_DOWNLOAD, "iz_fwdownload"},
    {RM_FEATURE_IZ_REBOOT, "iz_reboot"},
    {RM_FEATURE_IZ_NIC_FCOE_COMBO, "iz_NIC_FCoE_combo"},
    {RM_FEATURE_IZ_NIC_ISCSI_COMBO, "iz_NIC_iSCSI_combo"},
    {RM_FEATURE_IZ_DDR_DMA_TEST, "iz_DDRDMA_test"},
    {RM_FEATURE_IZ_MAC_LOOPBACK, "iz_macloop_test"},
    {RM_FEATURE_IZ_PHY_LOOPBACK, "iz_phyloop_test"},
    {RM_FEATURE_IZ_PERSONALITY, "iz_Personality"},
    {RM_FEATURE_IZ_EXT_FAT_DUMP, "iz_ExtFATDump"},
    {RM_FEATURE_IZ_CORE_DUMP, "iz_core_dump"},
    {RM_FEATURE_IZ_KVX, "iz_kvx"},
    {RM_FEATURE_IZ_KVX_ENABLED, "iz_kvx_enabled"},
    {RM_FEATURE_IZ_CHANNEL_MANAGEMENT, "iz_channel_management"},
    {RM_FEATURE_FEC_ENABLE, "fec_enable"},
});

} // namespace

std::string_view ConvertTagToString(HbaFeatureTag tag)
{
    const auto* row = std::ranges::find(kTagNames, tag, &TagName::tag);
    return row != kTagNames.end() ? row->name : kNoName;
}

bool isNamedTag(HbaFeatureTag tag)
{
    return ConvertTagToString(tag) != kNoName;
}

} // namespace rized
