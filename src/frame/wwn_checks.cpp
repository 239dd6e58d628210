// Which name formats are valid, and whether a port carries our maker's first OUI.
#include "frame/wwn_checks.h"

#include "platform/device_ids.h"

#include <algorithm>
#include <span>

namespace rized {

RM_STATUS ValidateWwn(HBA_NAME wwn)
{
    // The plain IEEE format keeps the twelve bits after its format digit zero.
    constexpr uint8_t kReservedInFirstByte = 0x0F;
    const unsigned format = nameFormat(wwn);
    const bool ieee = format == kIeeeFormat && (wwn.bytes[0] & kReservedInFirstByte) == 0 && wwn.bytes[1] == 0;
    const bool valid = ieee || format == kIeeeExtendedFormat || format == kLocalFormat || format == kRegisteredFormat ||
                       format >= kFirstMappedFormat;
    return valid ? RM_STATUS_OK : RM_STATUS_ERROR_ILLEGAL_WWN;
}

bool IsTavrinPort(HBA_NAME wwn)
{
    return std::ranges::equal(std::span{wwn.bytes}.subspan<2, 3>(), kMakerOuis.front());
}

} // namespace rized
