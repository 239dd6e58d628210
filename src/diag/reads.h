// The diagnostic reads and the locator light, behind their gates. They run on the caller's thread; see
// <rized/adapter_reads.h>.
#pragma once

#include <rized/adapter_reads.h>
#include <rized/pci.h>

namespace rized {

// These fill `length` bytes of a zeroed image: the header as host-order words, and the rest as the adapter has it or,
// for bus kinds 6 and 7 in the second form, sorted by capability. A length beyond the image gives RM_STATUS_ERROR_ARG.
RM_STATUS _IntDiagReadPCIRegisters(HBA_NAME port, uint32_t offset, PcieConfigRecord& image, uint32_t length);
RM_STATUS _IntDiagReadPCIRegistersV2(HBA_NAME port, uint32_t offset, PcieConfigRecord& image, uint32_t length);

RM_STATUS _IntDiagGetLoadListParams(HBA_NAME port, RM_FLASHLOADLIST_PARAMS& list);
RM_STATUS _IntDiagGetWakeupParams(HBA_NAME port, RM_WAKEUP_PARAMS& parameters);
RM_STATUS _IntDiagGetLoopMap(HBA_NAME port, _RM_LOOPMAP& map);

RM_STATUS _IntDiagBeacon(HBA_NAME port, RM_BEACON_STATE state);
RM_STATUS _IntDiagBeaconState(HBA_NAME port, RM_BEACON_STATE& state);

} // namespace rized
