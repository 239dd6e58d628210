// Tests on world-wide names.
#pragma once

#include <rized/status.h>
#include <rized/types.h>

namespace rized {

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
