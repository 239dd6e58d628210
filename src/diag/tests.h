// The way to the diagnostics manager: each function passes its gates and queues a test. See <rized/diagnostics.h>.
#pragma once

#include <rized/diagnostics.h>

namespace rized {

/// There is nothing to do: the manager starts itself.
RM_STATUS _IntDiagInit();

RM_STATUS _IntDiagRunPOST(HBA_NAME port, uint32_t& handle);

RM_STATUS _IntDiagLoopBackTest(HBA_NAME port, bool internal, uint32_t cycles, bool stopOnError, uint32_t& handle);
RM_STATUS _IntDiagLoopBackTestV2(HBA_NAME port, bool internal, uint32_t cycles, bool stopOnError, uint32_t& handle,
                                 bool infinite, const char* pattern);
RM_STATUS _IntDiagLoopBackTestV3(HBA_NAME port, RM_DIAG_LB_TYPE kind, uint32_t cycles, bool stopOnError,
                                 uint32_t& handle, bool infinite, const char* pattern);

RM_STATUS _IntDiagPciLoopBackTest(HBA_NAME port, uint32_t cycles, bool stopOnError, uint32_t& handle);
RM_STATUS _IntDiagPciLoopBackTestV2(HBA_NAME port, uint32_t cycles, bool stopOnError, uint32_t& handle, bool infinite,
                                    const char* pattern);

RM_STATUS _IntDiagEchoTest(HBA_NAME port, HBA_NAME target, uint32_t cycles, bool stopOnError, uint32_t& handle);
RM_STATUS _IntDiagEchoTestV2(HBA_NAME port, HBA_NAME target, uint32_t cycles, bool stopOnError, uint32_t& handle,
                             bool infinite, const char* pattern);

RM_STATUS _IntDiagRunMDIOSelfTest(HBA_NAME port, uint32_t& handle);
RM_STATUS _IntDiagRunTDRTest(HBA_NAME port, uint32_t& handle);

/// Queues a firmware download, without any gate. RM_STATUS_ERROR_ARG for a null path. No option has a meaning.
RM_STATUS _IntDiagDownloadFW(HBA_NAME port, const char* path, uint32_t options, uint32_t& handle);

RM_STATUS _IntDiagGetResults(HBA_NAME port, uint32_t handle, rm_diag_results& results);
RM_STATUS _IntDiagCancelDiagnostic(HBA_NAME port, uint32_t handle);

} // namespace rized
