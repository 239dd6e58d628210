// Tests on world-wide names.
#pragma once

#include <rized/status.h>
#include <rized/types.h>

namespace rized {

/// The format of a world-wide name, in the upper four bits of its first byte.
enum NameFormat : unsigned {
    kIeeeFormat = 1,
    kIeeeExtendedFormat = 2,
    kLocalFormat = 3,
    kRegisteredFormat = 5,
    kFirstMappedFormat = 0xC, ///< C to F carry names of other address spaces
};

constexpr unsigned nameFormat(HBA_NAME name)
{
    return name.bytes[0] >> 4U;
}

/// RM_STATUS_OK for the form 10:00:... and for a first digit of 2, 3, 5 or C to F; else RM_STATUS_ERROR_ILLEGAL_WWN.
RM_STATUS ValidateWwn(HBA_NAME wwn);

/// Bytes 2 to 4 are the maker's OUI.
bool IsTavrinPort(HBA_NAME wwn);

/// The adapter access library shows only the maker's adapters.
inline bool IsTavrinHBA(HBA_NAME)
{
    return true;
}

} // namespace rized
