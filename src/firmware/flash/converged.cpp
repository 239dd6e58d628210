// Downloading to a converged adapter.
#include "firmware/flash/converged.h"

#include "access/identity.h"
#include "cnatree/controller.h"
#include "cnatree/library_files.h"
#include "firmware/image/file.h"
#include "frame/log.h"
#include "platform/quna.h"

#include <rized/model.h>
#include <rized/status.h>

namespace rized {
namespace {

RM_STATUS statusOfUpgrade(RM_STATUS result)
{
    switch (result) {
    case QUNA_CODE_OK:
        return RM_STATUS_OK;
    case QUNA_CODE_CANNOT_OPEN_FILE:
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    case QUNA_CODE_BAD_IMAGE:
        return RM_STATUS_ERROR_CORRUPT_FWIMAGE;
    case QUNA_CODE_RESTART_NEEDED:
        return RM_STATUS_REBOOT_REQUIRED;
    case QUNA_CODE_INCOMPATIBLE_IMAGE:
        return RM_STATUS_ERROR_INCOMP_IMAGE;
    case QUNA_CODE_CONTROLLER_BUSY:
        return RM_STATUS_ERROR_BUSY;
    case QUNA_CODE_UPGRADE_NOT_SUPPORTED:
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    default:
        return RM_STATUS_ERROR_MAL;
    }
}

} // namespace

RM_STATUS DownloadCNAImage(uint32_t adapterTag, const CnaImageRequest& request, Verification verification)
{
    // The management library opens the file by its name, and would follow a link or wait on a pipe that a member of a
    // management group left in the repository, or read a file put in the image's place since it was checked. So the
    // image is read once, through root's links alone, and the library gets a private copy of the bytes that were
    // checked.
    const ImageFile file{request.fileName};
    if (verification == Verification::On) {
        if (file.status() != RM_STATUS_OK)
            return RM_STATUS_ERROR_READING_RESOURCE;
        if (const RM_STATUS status = checkUfiImage(request, file.bytes()); status != RM_STATUS_OK)
            return status;
    }
    trace(Log::Firmware, "[DownloadCNAImage] Begin firmware download:\n");
    trace(Log::Firmware, "     WavebreakerTag %x Filename %s\n", adapterTag, request.fileName.c_str());
    // A file that could not be read here fails as one that the library cannot open, once its action is found.
    const RM_STATUS result =
        file.status() == RM_STATUS_OK
            ? MAL_UpgradeFlash(adapterTag, FileToRead{file.bytes(), request.fileName, QUNA_CODE_CANNOT_OPEN_FILE})
            : MAL_UpgradeFlash(adapterTag, FileToRead{request.fileName, QUNA_CODE_CANNOT_OPEN_FILE});
    trace(Log::Firmware, "[DownloadCNAImage] MAL_UpgradeFlash returned status= 0x%x\n", result);
    return statusOfUpgrade(result);
}

RM_STATUS DownloadCNAFirmware(uint32_t board, const std::string& path)
{
    uint32_t adapterTag = 0;
    uint32_t portTag = 0;
    if (const RM_STATUS status = TvnGetCNAPortDiscoConfigTagsByBoardNum(board, &adapterTag, &portTag);
        status != RM_STATUS_OK) {
        trace(Log::Firmware, "\n[DownloadCNAFirmware] TvnGetCNAPortDiscoConfigTagsByBoardNum failed: %d\n", status);
        return status;
    }
    PciIds ids;
    if (const RM_STATUS status = GetPciIds(board, ids); status != RM_STATUS_OK) {
        trace(Log::Firmware, "\n[DownloadCNAFirmware] TvnGetPciIds failed: %d\n", status);
        return status;
    }

    const CnaImageRequest request{
        .fileName = path,
        .deviceId = ids.deviceId,
        .vendorId = ids.vendorId,
        .subDeviceId = ids.subsystemId,
        .subVendorId = ids.subsystemVendorId,
    };
    const RM_STATUS status = DownloadCNAImage(adapterTag, request, Verification::Off);
    if (status != RM_STATUS_OK) {
        trace(Log::Firmware, "\n[DownloadCNAFirmware] DownloadCNAImage %s: %d\n",
              status == RM_STATUS_REBOOT_REQUIRED ? "succeeded" : "failed", status);
    }
    return status;
}

} // namespace rized
