// Copying the records of the HBA API between a caller's list and the library's own.
#pragma once

#include "base/text.h"
#include "frame/hba_name.h"

namespace rized {

/// Copies what a mapping entry and a binding entry share. The device name arrives terminated.
template <typename Entry>
void copyAddresses(Entry& to, const Entry& from)
{
    copyText(to.ScsiId.OSDeviceName, fieldText(from.ScsiId.OSDeviceName));
    to.ScsiId.ScsiBusNumber = from.ScsiId.ScsiBusNumber;
    to.ScsiId.ScsiTargetNumber = from.ScsiId.ScsiTargetNumber;
    to.ScsiId.ScsiOSLun = from.ScsiId.ScsiOSLun;
    to.FcpId = from.FcpId;
}

} // namespace rized
