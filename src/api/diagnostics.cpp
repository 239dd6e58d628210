// Entry points for the adapter tests.
#include "api/frames.h"
#include "diag/tests.h"

using namespace rized;

RM_STATUS LRM_DiagRunPOST(HBA_NAME port, uint32_t* handle)
{
    return direct({handle}, [&] { return _IntDiagRunPOST(port, *handle); });
}

RM_STATUS LRM_DiagLoopBackTest(HBA_NAME port, uint8_t internal, uint32_t cycles, uint8_t stopOnError, uint32_t* handle)
{
    return direct({handle},
                  [&] { return _IntDiagLoopBackTest(port, internal != 0, cycles, stopOnError != 0, *handle); });
}

RM_STATUS LRM_DiagLoopBackTestV2(HBA_NAME port, uint8_t internal, uint32_t cycles, uint8_t stopOnError,
                                 uint32_t* handle, uint8_t infinite, const char* pattern)
{
    return direct({handle}, [&] {
        return _IntDiagLoopBackTestV2(port, internal != 0, cycles, stopOnError != 0, *handle, infinite != 0, pattern);
    });
}

RM_STATUS LRM_DiagLoopBackTestV3(HBA_NAME port, RM_DIAG_LB_TYPE kind, uint32_t cycles, uint8_t stopOnError,
                                 uint32_t* handle, uint8_t infinite, const char* pattern)
{
    return direct({handle}, [&] {
        return _IntDiagLoopBackTestV3(port, kind, cycles, stopOnError != 0, *handle, infinite != 0, pattern);
    });
}

RM_STATUS LRM_DiagPciLoopBackTest(HBA_NAME port, uint32_t cycles, uint8_t stopOnError, uint32_t* handle)
{
    return direct({handle}, [&] { return _IntDiagPciLoopBackTest(port, cycles, stopOnError != 0, *handle); });
}

RM_STATUS LRM_DiagPciLoopBackTestV2(HBA_NAME port, uint32_t cycles, uint8_t stopOnError, uint32_t* handle,
                                    uint8_t infinite, const char* pattern)
{
    return direct({handle}, [&] {
        return _IntDiagPciLoopBackTestV2(port, cycles, stopOnError != 0, *handle, infinite != 0, pattern);
    });
}

RM_STATUS LRM_DiagEchoTest(HBA_NAME port, HBA_NAME target, uint32_t cycles, uint8_t stopOnError, uint32_t* handle)
{
    return direct({handle}, [&] { return _IntDiagEchoTest(port, target, cycles, stopOnError != 0, *handle); });
}

RM_STATUS LRM_DiagEchoTestV2(HBA_NAME port, HBA_NAME target, uint32_t cycles, uint8_t stopOnError, uint32_t* handle,
                             uint8_t infinite, const char* pattern)
{
    return direct({handle}, [&] {
        return _IntDiagEchoTestV2(port, target, cycles, stopOnError != 0, *handle, infinite != 0, pattern);
    });
}

RM_STATUS LRM_DiagMDIOSelfTest(HBA_NAME port, uint32_t* handle)
{
    return direct({handle}, [&] { return _IntDiagRunMDIOSelfTest(port, *handle); });
}

RM_STATUS LRM_DiagRunTDR(HBA_NAME port, uint32_t* handle, _RM_TDR_RESULTS*)
{
    return direct({handle}, [&] { return _IntDiagRunTDRTest(port, *handle); });
}

RM_STATUS LRM_DiagGetResults(HBA_NAME port, uint32_t handle, rm_diag_results* results)
{
    return direct({results}, [&] { return _IntDiagGetResults(port, handle, *results); });
}

RM_STATUS LRM_DiagCancelDiagnostic(HBA_NAME port, uint32_t handle)
{
    return guarded([&] { return _IntDiagCancelDiagnostic(port, handle); });
}
