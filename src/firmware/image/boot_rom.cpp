// The PCI expansion ROM inside a boot image. The file holds each of the ROM's little-endian words as a big-endian one.
#include "firmware/image/boot_rom.h"

#include "firmware/image/file.h"
#include "firmware/results.h"
#include "frame/log.h"
#include "platform/device_ids.h"

namespace rized {
namespace {

constexpr uint16_t kRomSignature = 0xAA55;
constexpr uint64_t kPointerOffset = 24;

constexpr size_t kPcirSize = 28;
constexpr std::string_view kStoredPcirSignature = "RICP";
constexpr size_t kDeviceIdOffset = 4;

constexpr auto kSharingFamilies = idSet(ORVELA_C, ORVELA_BLADE, ORVELA_D, ORVELA_F, ORVELA_E, DRAVIK, PAVRUNE);

} // namespace

RM_STATUS ReadBootImagePciHeader(ByteView file, uint64_t offset, uint16_t& deviceId)
{
    trace(Log::Firmware, "[ReadBootImagePciHeader] Enter\n");
    const ByteReader reader = imageReader(file);

    const uint32_t signature = reader.u32At(offset);
    if (!reader.ok())
        return kEndOfFile;
    if (static_cast<uint16_t>(signature) != kRomSignature) {
        trace(Log::Firmware, "[ReadBootImagePciHeader] Error: ImageSignature is invalid.  Signature is 0x%x\n",
              signature);
        return RM_STATUS_ERROR;
    }

    const uint32_t pointer = reader.u32At(offset + kPointerOffset);
    if (!reader.ok())
        return kEndOfFile;
    if (pointer == 0)
        return RM_STATUS_ERROR;

    const ByteView pcir = reader.bytesAt(offset + static_cast<uint8_t>(pointer), kPcirSize);
    if (!reader.ok())
        return kEndOfFile;
    if (!charsOf(pcir).starts_with(kStoredPcirSignature)) {
        trace(Log::Firmware,
              "[ReadBootImagePciHeader] Error: pPciHeader->Signature is invalid.  Signature is %c%c%c%c\n", pcir[0],
              pcir[1], pcir[2], pcir[3]);
        return RM_STATUS_ERROR;
    }
    deviceId = imageReader(pcir).u16At(kDeviceIdOffset);
    return RM_STATUS_OK;
}

RM_STATUS ValidateOrvelaOrDravikBootProgId(ByteView file, uint64_t offset, uint32_t family)
{
    if (!kSharingFamilies.contains(family))
        return RM_STATUS_OK;
    trace(Log::Firmware, "[ValidateOrvelaOrDravikBootProgId] Enter\n");

    uint16_t deviceId = 0;
    if (const RM_STATUS status = ReadBootImagePciHeader(file, offset, deviceId); status != RM_STATUS_OK) {
        trace(Log::Firmware, "[ValidateOrvelaOrDravikBootProgId] Error: ReadBootImagePciHeader returned = %d\n",
              status);
        return status;
    }
    if ((family == DRAVIK) == (deviceId == DRAVIK))
        return RM_STATUS_OK;

    trace(Log::Firmware,
          "[ValidateOrvelaOrDravikBootProgId] adapterFamily: 0x%x != PciHeader.DevId: 0x%x. "
          "Returning INCOMPAT_IMAGE_ERROR | INCORRECT_ADPT\n",
          family, deviceId);
    return kWrongAdapter;
}

} // namespace rized
