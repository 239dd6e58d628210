#include "frame/wwn_checks.h"

#include "platform/device_ids.h"

#include <algorithm>
#include <span>

namespace rized {

RM_STATUS ValidateWwn(HBA_NAME wwn)
{
    const unsigned authority = wwn.bytes[0] >> 4U;
    const bool ieee = wwn.bytes[0] == 0x10 && wwn.bytes[1] == 0;
    const bool valid = ieee || authority == 2 || authority == 3 || authority == 5 || authority >= 0xC;
    return valid ? RM_STATUS_OK : RM_STATUS_ERROR_ILLEGAL_WWN;
}

bool IsTavrinPort(HBA_NAME wwn)
{
    return std::ranges::equal(std::span{wwn.bytes}.subspan<2, 3>(), kMakerOuis.front());
}

} // namespace rized
