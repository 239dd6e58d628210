// The gates of each test, and queueing it.
#include "diag/tests.h"

#include "diag/gates.h"
#include "diag/manager.h"

#include <cstring>

namespace rized {
namespace {

/// By RM_DIAG_LB_TYPE.
constexpr HbaFeatureTag kLoopbackCapabilities[] = {RM_FEATURE_EXTERNAL_LOOPBACK, RM_FEATURE_INTERNAL_LOOPBACK,
                                                   RM_FEATURE_IZ_DDR_DMA_TEST, RM_FEATURE_IZ_MAC_LOOPBACK,
                                                   RM_FEATURE_IZ_PHY_LOOPBACK};

CycleSettings settingsOf(uint32_t cycles, bool stopOnError, bool infinite = false, const char* pattern = nullptr)
{
    // A caller's pattern of the full length need not be terminated
    return {cycles, stopOnError, infinite,
            pattern != nullptr ? std::string{pattern, ::strnlen(pattern, kPatternLength)} : ""};
}

// A cycling test asks several things, so it takes the port's whole list at once.
RM_STATUS passListGates(HBA_NAME port, const std::optional<HbaFeatureTag>& test, bool needsInfinite,
                        const CycleSettings& settings)
{
    std::array<uint8_t, RM_FEATURE_TAG_COUNT> list{};
    if (_IntGetHBAFeatureList(port, list.size(), list.data()) != RM_STATUS_OK)
        return RM_STATUS_OK;
    if (list[RM_FEATURE_COMSTAR] == 1)
        return RM_STATUS_ERROR_TARGET_MODE;

    const bool refused = (test && list[*test] == 0) || (needsInfinite && list[RM_FEATURE_INFINITE_TEST] == 0) ||
                         (!settings.pattern.empty() && list[RM_FEATURE_PATTERN_TEST] == 0);
    return refused ? RM_STATUS_ERROR_COMMAND_UNSUPPORTED : RM_STATUS_OK;
}

template <typename Test, typename... Arguments>
RM_STATUS queue(RM_STATUS gates, uint32_t& handle, const Arguments&... arguments)
{
    return gates != RM_STATUS_OK ? gates
                                 : gMainDiagnostic.QueueDiagnostic(std::make_unique<Test>(arguments...), handle);
}

RM_STATUS passPhyGate(HBA_NAME port, HbaFeatureTag test)
{
    return capabilityRefused(port, test) ? RM_STATUS_ERROR_COMMAND_UNSUPPORTED : RM_STATUS_OK;
}

} // namespace

RM_STATUS _IntDiagInit()
{
    return RM_STATUS_OK;
}

RM_STATUS _IntDiagRunPOST(HBA_NAME port, uint32_t& handle)
{
    return queue<CTvnDiagPOST>(passGates(port, RM_FEATURE_POST_TEST), handle, port);
}

RM_STATUS _IntDiagLoopBackTest(HBA_NAME port, bool internal, uint32_t cycles, bool stopOnError, uint32_t& handle)
{
    return _IntDiagLoopBackTestV2(port, internal, cycles, stopOnError, handle, false, nullptr);
}

RM_STATUS _IntDiagLoopBackTestV2(HBA_NAME port, bool internal, uint32_t cycles, bool stopOnError, uint32_t& handle,
                                 bool infinite, const char* pattern)
{
    const RM_DIAG_LB_TYPE kind = internal ? RM_DIAG_LB_INTERNAL : RM_DIAG_LB_EXTERNAL;
    return _IntDiagLoopBackTestV3(port, kind, cycles, stopOnError, handle, infinite, pattern);
}

RM_STATUS _IntDiagLoopBackTestV3(HBA_NAME port, RM_DIAG_LB_TYPE kind, uint32_t cycles, bool stopOnError,
                                 uint32_t& handle, bool infinite, const char* pattern)
{
    const CycleSettings settings = settingsOf(cycles, stopOnError, infinite, pattern);
    std::optional<HbaFeatureTag> test;
    if (kind < std::size(kLoopbackCapabilities))
        test = kLoopbackCapabilities[kind];
    return queue<CTvnDiagLoopbackTest>(passListGates(port, test, infinite, settings), handle, port, kind, settings);
}

RM_STATUS _IntDiagPciLoopBackTest(HBA_NAME port, uint32_t cycles, bool stopOnError, uint32_t& handle)
{
    const CycleSettings settings = settingsOf(cycles, stopOnError);
    return queue<CTvnDiagPciLoopBackTest>(passListGates(port, RM_FEATURE_PCI_LOOPBACK, false, settings), handle, port,
                                          settings);
}

RM_STATUS _IntDiagPciLoopBackTestV2(HBA_NAME port, uint32_t cycles, bool stopOnError, uint32_t& handle, bool infinite,
                                    const char* pattern)
{
    const CycleSettings settings = settingsOf(cycles, stopOnError, infinite, pattern);
    return queue<CTvnDiagPciLoopBackTest>(passListGates(port, RM_FEATURE_PCI_LOOPBACK, true, settings), handle, port,
                                          settings);
}

RM_STATUS _IntDiagEchoTest(HBA_NAME port, HBA_NAME target, uint32_t cycles, bool stopOnError, uint32_t& handle)
{
    const CycleSettings settings = settingsOf(cycles, stopOnError);
    return queue<CTvnDiagEchoTest>(passListGates(port, RM_FEATURE_ECHO_TEST, false, settings), handle, port, target,
                                   settings);
}

RM_STATUS _IntDiagEchoTestV2(HBA_NAME port, HBA_NAME target, uint32_t cycles, bool stopOnError, uint32_t& handle,
                             bool infinite, const char* pattern)
{
    const CycleSettings settings = settingsOf(cycles, stopOnError, infinite, pattern);
    return queue<CTvnDiagEchoTest>(passListGates(port, RM_FEATURE_ECHO_TEST, true, settings), handle, port, target,
                                   settings);
}

RM_STATUS _IntDiagRunMDIOSelfTest(HBA_NAME port, uint32_t& handle)
{
    return queue<CTvnDiagMDIOSelfTest>(passPhyGate(port, RM_FEATURE_IZ_MDIO_TEST), handle, port);
}

RM_STATUS _IntDiagRunTDRTest(HBA_NAME port, uint32_t& handle)
{
    return queue<CTvnDiagTDRTest>(passPhyGate(port, RM_FEATURE_IZ_TDR_TEST), handle, port);
}

RM_STATUS _IntDiagDownloadFW(HBA_NAME port, const char* path, uint32_t, uint32_t& handle)
{
    return queue<CTvnDiagDownloadFW>(path != nullptr ? RM_STATUS_OK : RM_STATUS_ERROR_ARG, handle, port, path);
}

RM_STATUS _IntDiagGetResults(HBA_NAME port, uint32_t handle, rm_diag_results& results)
{
    return gMainDiagnostic.DiagGetResults(port, handle, results);
}

RM_STATUS _IntDiagCancelDiagnostic(HBA_NAME port, uint32_t handle)
{
    return gMainDiagnostic.CancelDiagnostic(port, handle);
}

} // namespace rized
