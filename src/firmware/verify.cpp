// Choosing the verification that suits a port's adapter.
#include "firmware/verify.h"

#include "access/jxi_config/files.h"
#include "base/clock.h"
#include "base/text.h"
#include "firmware/check/classify.h"
#include "firmware/check/ufi_check.h"
#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/log.h"
#include "frame/wwn_checks.h"
#include "queries/attributes/builders.h"

#include <algorithm>

namespace rized {
namespace {

constexpr int kBusyAttempts = 60;

RM_STATUS readAttributesWhenIdle(HBA_NAME port, std::optional<AttrBlockBuffer>& block)
{
    for (int attempt = 0; attempt < kBusyAttempts; ++attempt) {
        if (const RM_STATUS status = buildHbaAttributes(port, block.emplace().writer()); status != RM_STATUS_ERROR_BUSY)
            return status;
        traceLine(Log::Locks, "[RM_VerifyFirmwareA] ADAPTER_BUSY: RetryCount=%d", attempt);
        if (attempt + 1 < kBusyAttempts)
            clock::sleepFor(1s);
    }
    return RM_STATUS_ERROR_BUSY;
}

RM_STATUS VerifyCNAFirmware(const AttrRecords& attributes, const std::string& path)
{
    const CnaImageRequest request{
        .fileName = path,
        .deviceId = attributes.int32(RM_ATTR_DEVICE_ID).value_or(0),
        .vendorId = attributes.int32(RM_ATTR_VENDOR_ID).value_or(0),
        .subDeviceId = attributes.int32(RM_ATTR_SUBSYSTEM_ID).value_or(0),
        .subVendorId = attributes.int32(RM_ATTR_SUBSYSTEM_VENDOR_ID).value_or(0),
        .hwRevisionId = attributes.int32(RM_ATTR_PCI_REVISION).value_or(0),
    };
    trace(Log::Firmware,
          "\n[VerifyCNAFirmware] DeviceId: 0x%x, VendorId: 0x%x, SubDeviceId: 0x%x, SubVendorId: 0x%x, "
          "HwRevisionID: 0x%x\n",
          request.deviceId, request.vendorId, request.subDeviceId, request.subVendorId, request.hwRevisionId);
    trace(Log::Firmware, "                    File: %s\n", path.c_str());

    constexpr std::array kExtensions{".ufi", ".UFI", ".grp", ".GRP"};
    if (std::ranges::none_of(kExtensions, [&](const char* extension) { return contains(path, extension); }))
        return RM_STATUS_ERROR_INCOMP_IMAGE;

    const RM_STATUS status = VerifyCNAImage(request);
    if (status != RM_STATUS_OK)
        trace(Log::Firmware, "[VerifyCNAFirmware] Verification failed: %d\n", status);
    return status;
}

RM_STATUS verifyFibreChannelImage(HBA_NAME port, const AttrRecords& attributes, const std::string& path)
{
    // Only a port that could not be read whole lacks its family.
    const std::optional<uint32_t> family = attributes.int32(RM_ATTR_ADAPTER_FAMILY);
    if (!family)
        return RM_STATUS_ERROR_BUSY;
    const ImageTarget target{
        .family = *family,
        .pSeries = hasCapability(port, RM_FEATURE_IBM_PSERIES),
        .vpdProgType = attributes.text(RM_ATTR_VPD_PROGRAM_TYPES).value_or(""),
    };

    Sra sra;
    const RM_STATUS status = RM_GetSra(target, path, sra);
    trace(Log::Firmware,
          "[RM_VerifyFirmwareA] RM_GetSra %s RM_STATUS_OK: (HbaType:0x%x, fVerified:0x%x, vpdProgType: %s)\n",
          status == RM_STATUS_OK ? "==" : "!=", target.family, static_cast<unsigned>(sra.fVerified),
          target.vpdProgType.c_str());
    if (status != RM_STATUS_OK)
        return status;

    if (sra.fVerified != VpdMatch::Named && isTraced(Log::Firmware)) {
        rm_printf("HbaType: 0x%x\n", target.family);
        rm_printf("Sra.uctsra.sra1.Hba_type: 0x%x\n", sra.Hba_type);
        rm_printf("Sra.uctsra.sra1.Rsc_subtype: 0x%x\n", static_cast<unsigned>(sra.Rsc_subtype));
        rm_printf("Sra.uctsra.sra1.Rsc_progtype: 0x%x\n", sra.Rsc_progtype());
    }
    return isAccepted(target.family, sra) ? RM_STATUS_OK : RM_STATUS_ERROR_INCOMP_IMAGE;
}

} // namespace

RM_STATUS verifyFirmware(HBA_NAME port, const std::string& path)
{
    if (!IsTavrinHBA(port))
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;
    trace(Log::Firmware, "\n[RM_VerifyFirmwareA] Begin firmware verification: board %d\n", TvnGetBoardNumber(port));

    const bool converged = hasCapability(port, RM_FEATURE_ISTRELMOOR);
    if (capabilityRefused(port, converged ? RM_FEATURE_IZ_FW_DOWNLOAD : RM_FEATURE_FW_DOWNLOAD))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    if (hasCapability(port, RM_FEATURE_BRISKO_CNA) || hasCapability(port, RM_FEATURE_BRISKO_FC))
        return FFS_VerifyFirmware(path);

    std::optional<AttrBlockBuffer> block;
    if (const RM_STATUS status = readAttributesWhenIdle(port, block); status != RM_STATUS_OK)
        return status;
    const AttrRecords attributes = block.value().records();
    return converged ? VerifyCNAFirmware(attributes, path) : verifyFibreChannelImage(port, attributes, path);
}

} // namespace rized
