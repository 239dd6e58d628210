// Whether a UFI file suits a converged adapter.
#include "firmware/check/ufi_check.h"

#include "firmware/image/file.h"
#include "firmware/image/ufi.h"
#include "frame/log.h"
#include "platform/chips.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

/// Adapters of this PCI revision and later ones have the R revision of the ASIC, and need images built for it.
constexpr uint8_t kRevisionR = 0x10;

/// Generations 3 and 4 are checked alike.
struct LaterGeneration {
    int number;
    const char* name;
};

constexpr int kIstrelmoorGeneration = 2;
constexpr LaterGeneration kNerith{3, "WQ3"};
constexpr LaterGeneration kOsvanda{4, "Osvanda"};

RM_STATUS VerifyUFIFileSize(ByteView file, const ufi_header& header)
{
    if (file.size() == header.fileLength)
        return RM_STATUS_OK;

    const bool tooShort = file.size() < header.fileLength;
    trace(Log::Firmware, "[VerifyUFIFileSize] fileLength %c ufi_header.fileLength. Return RM_STATUS_ERROR_%s_FWIMAGE\n",
          tooShort ? '<' : '>', tooShort ? "SHORT" : "LONG");
    trace(Log::Firmware, "[VerifyUFIFileSize] fileLength: 0x%zx ,ufi_header.fileLength: 0x%x\n", file.size(),
          header.fileLength);
    return tooShort ? RM_STATUS_ERROR_SHORT_FWIMAGE : RM_STATUS_ERROR_LONG_FWIMAGE;
}

bool isUFIFlashDirWQ2(const ufi_flash_dir& directory)
{
    return std::ranges::any_of(directory.ids, [](const UfiPciIds& ids) { return isIstrelmoorBoard(ids.deviceId); });
}

/// The header names one device; a file for several lists them in its flash directory.
RM_STATUS checkIstrelmoorIds(const CnaImageRequest& request, ByteView file, const UfiPciIds& ids)
{
    if (request.vendorId != ids.vendorId) {
        trace(Log::Firmware, "[VerifyCNAFirmwareWQ2] NO MATCH UFI vendorID %x\n", ids.vendorId);
        return RM_STATUS_ERROR_INCOMP_IMAGE;
    }
    if (request.deviceId == ids.deviceId) {
        trace(Log::Firmware, "[VerifyCNAFirmwareWQ2] MATCH UFI deviceID %x\n", ids.deviceId);
        return RM_STATUS_OK;
    }

    ufi_flash_dir directory{};
    if (const RM_STATUS status = ReadUFIFlashDir(file, directory); status != RM_STATUS_OK)
        return status;
    if (!isUFIFlashDirWQ2(directory)) {
        trace(Log::Firmware,
              "[VerifyCNAFirmwareWQ2] Firmware verification failed. Returning RM_STATUS_ERROR_INCOMP_IMAGE\n");
        return RM_STATUS_ERROR_INCOMP_IMAGE;
    }
    trace(Log::Firmware, "[VerifyCNAFirmwareWQ2] Firmware verified. Returning RM_STATUS_OK\n");
    return RM_STATUS_OK;
}

RM_STATUS VerifyCNAFirmwareWQ2(const CnaImageRequest& request, ByteView file)
{
    trace(Log::Firmware, "[VerifyCNAImage] WQ2 device detected.  Calling VerifyCNAFirmwareWQ2().\n");
    trace(Log::Firmware, "[VerifyCNAFirmwareWQ2] WQ2 device detected.  Verifying WQ2 firmware.\n");

    const std::optional<ufi_header> header = ReadUFIHeaderWQ2(file);
    if (!header)
        return RM_STATUS_ERROR_SHORT_FWIMAGE;
    if (DecodeRawBuildString(header->buildVersionString) != kIstrelmoorGeneration) {
        trace(Log::Firmware,
              "[VerifyCNAFirmwareWQ2] ufi_header.buildVersionString[0] = %s. Return RM_STATUS_ERROR_INCOMP_IMAGE\n",
              std::string{header->buildVersionString}.c_str());
        return RM_STATUS_ERROR_INCOMP_IMAGE;
    }
    if (const RM_STATUS status = VerifyUFIFileSize(file, *header); status != RM_STATUS_OK)
        return status;
    return checkIstrelmoorIds(request, file, header->ids);
}

RM_STATUS checkAsicRevision(ByteView file, const char* name)
{
    const std::optional<ufi_header_wq3> header = ReadUFIHeaderWQ3(file);
    if (!header)
        return RM_STATUS_ERROR_SHORT_FWIMAGE;
    if (header->AsicTypeRevision != kRevisionR) {
        trace(Log::Firmware,
              "[VerifyCNAFirmware%s] Firmware verification failed. AsicTypeRevision %X != %s-R %X. "
              "Returning RM_STATUS_ERROR_INCOMP_IMAGE\n",
              name, header->AsicTypeRevision, name, kRevisionR);
        return RM_STATUS_ERROR_INCOMP_IMAGE;
    }
    trace(Log::Firmware,
          "[VerifyCNAFirmware%s] Firmware verified. AsicTypeRevision %X == %s-R %X. Returning RM_STATUS_OK\n", name,
          header->AsicTypeRevision, name, kRevisionR);
    return RM_STATUS_OK;
}

RM_STATUS verifyLaterGeneration(const CnaImageRequest& request, ByteView file, const LaterGeneration& generation)
{
    const char* const name = generation.name;
    trace(Log::Firmware, "[VerifyCNAImage] %s device detected.  Calling VerifyCNAFirmware%s().\n", name, name);
    const bool revisionR = request.hwRevisionId >= kRevisionR;
    if (revisionR)
        trace(Log::Firmware, "[VerifyCNAFirmware%s] This is a %s-R adapter. is%sR 1\n", name, name, name);

    // The generation is not known before it is read, so the build and the length are taken from the shorter header.
    const std::optional<ufi_header> header = ReadUFIHeaderWQ2(file);
    if (!header)
        return RM_STATUS_ERROR_SHORT_FWIMAGE;
    if (DecodeRawBuildString(header->buildVersionString) != generation.number)
        return RM_STATUS_ERROR_INCOMP_IMAGE;
    if (const RM_STATUS status = VerifyUFIFileSize(file, *header); status != RM_STATUS_OK)
        return status;
    if (revisionR)
        return checkAsicRevision(file, name);

    trace(Log::Firmware, "[VerifyCNAFirmware%s] Firmware verified. Returning RM_STATUS_OK\n", name);
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS checkUfiImage(const CnaImageRequest& request, ByteView file)
{
    if (isOsvandaBoard(request.deviceId))
        return verifyLaterGeneration(request, file, kOsvanda);
    if (isNerithBoard(request.deviceId))
        return verifyLaterGeneration(request, file, kNerith);
    return VerifyCNAFirmwareWQ2(request, file);
}

RM_STATUS VerifyCNAImage(const CnaImageRequest& request)
{
    const ImageFile file{request.fileName};
    if (file.status() != RM_STATUS_OK) {
        trace(Log::Firmware,
              "[ReadUFIHeader] RM_STATUS_ERROR_READING_RESOURCE - Unable to open ifstream! Status = %d\n",
              RM_STATUS_ERROR_READING_RESOURCE);
        return RM_STATUS_ERROR_READING_RESOURCE;
    }
    return checkUfiImage(request, file.bytes());
}

} // namespace rized
