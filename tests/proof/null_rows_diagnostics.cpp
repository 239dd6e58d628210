// The null rows of the exports for adapter tests, dumps, world-wide names and virtual ports.
#include "proof/null_arguments.h"

#include "support/clock.h"

#include <tuple>

namespace rized::test::nulls {
namespace {

// A queued test runs on a worker of this process and holds its port meanwhile. So the call waits for the end of the
// test, lest the process end with the port taken.
template <auto entryPoint, typename Signature = decltype(entryPoint)>
struct Queued;

template <auto entryPoint, typename... Types>
struct Queued<entryPoint, RM_STATUS (*)(HBA_NAME, Types...)> {
    static RM_STATUS call(HBA_NAME port, Types... arguments)
    {
        const RM_STATUS status = entryPoint(port, arguments...);
        if (status == RM_STATUS_OK) {
            const uint32_t handle = *std::get<uint32_t*>(std::tuple{arguments...});
            rm_diag_results results{};
            static_cast<void>(eventually([&] {
                LRM_DiagGetResults(port, handle, &results);
                return results.DiagState >= RM_DIAG_STATE_CANCELED && nothingIsHeld();
            }));
        }
        return status;
    }
};

// The first port of the Brisko adapter.
HBA_NAME briskoPort()
{
    return portName(2);
}

// clang-format off
#define NULLS_QUEUED(entryPoint) .name = #entryPoint, .call = &callWith<&Queued<entryPoint>::call>, \
                                 .pointers = pointerCount(entryPoint)
// clang-format on

const Table kRows{
    {NULLS(LRM_DiagRunPOST)},
    {NULLS(LRM_DiagLoopBackTest)},
    // A test without a pattern fills its data in the usual way.
    {NULLS_QUEUED(LRM_DiagLoopBackTestV2), .statuses = {{1, RM_STATUS_OK}}, .quiet = false},
    // A test without a pattern fills its data in the usual way.
    {NULLS_QUEUED(LRM_DiagLoopBackTestV3), .statuses = {{1, RM_STATUS_OK}}, .quiet = false},
    {NULLS(LRM_DiagPciLoopBackTest)},
    // A test without a pattern fills its data in the usual way.
    {NULLS_QUEUED(LRM_DiagPciLoopBackTestV2), .statuses = {{1, RM_STATUS_OK}}, .quiet = false},
    {NULLS(LRM_DiagEchoTest)},
    // A test without a pattern fills its data in the usual way.
    {NULLS_QUEUED(LRM_DiagEchoTestV2), .statuses = {{1, RM_STATUS_OK}}, .quiet = false},
    {NULLS(LRM_DiagMDIOSelfTest)},
    // The cable test keeps its findings with its results, and never writes the record that it is given.
    {NULLS_QUEUED(LRM_DiagRunTDR), .statuses = {{1, RM_STATUS_OK}}, .quiet = false},
    {NULLS(LRM_DiagGetResults)},
    {NULLS(LRM_DiagCancelDiagnostic)},

    {NULLS(LRM_GenerateDump)},
    // The driver's output buffer is only traced. A Brisko adapter without a firmware dump gives no file.
    {NULLS(Dump_DriverDumpEpt), .status = RM_STATUS_OK, .number = 2, .quiet = false},
    {NULLS(Dump_TemperatureDumpEpt)},
    {NULLS(LRM_RetrieveFATDump)},
    {NULLS(LRM_RetrieveFATDump2)},
    {NULLS(LRM_GenerateEfdDump)},
    // No options are as good as empty ones, and a Fibre Channel port has no core dump.
    {NULLS(LRM_GenerateCoreDump), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    // The list of dead ports answers a missing array or count as the port commands do.
    {NULLS(RM_ListDeadNicPorts), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(Dump_WQAutoDump)},
    {NULLS(autoDumpSignalHandler)},
    {NULLS(Dump_CleanupDumpDir)},
    // Without a stream the report goes to standard output.
    {NULLS(RM_QunaReport), .status = RM_STATUS_OK, .quiet = false},
    {NULLS(LRM_GetDumpRetentionCount)},
    {NULLS(LRM_SetDumpRetentionCount)},
    {NULLS(LRM_GetDumpDirectoryA)},
    // There is no wide form, whatever the arguments.
    {NULLS(LRM_GetDumpDirectoryW), .status = RM_STATUS_ERROR},
    // The directory is fixed, whatever the arguments.
    {NULLS(LRM_SetDumpDirectory), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    // A missing list is the null buffer of the port commands.
    {NULLS(LRM_GetDumpFileNames), .status = RM_STATUS_ERROR_NULL_BUFFER},
    {NULLS(LRM_DeleteDumpFiles)},
    // Position 0 starts a transfer, which uses every pointer.
    {NULLS(CRM_GetDumpFile), .number = 0},
    // A missing text counts as an empty one: the count refuses an empty directory name, and ignores the other texts.
    {NULLS(LRM_BriskoTest), .statuses = {{0, RM_STATUS_ERROR_ARG}}, .status = RM_STATUS_ERROR_INVALID_HANDLE,
     .port = briskoPort, .quiet = false},

    // The name manager finds the port's record, which may read the adapter, before it looks at the pointers.
    {NULLS(LRM_GetWWNCapability), .status = RM_STATUS_ERROR_NULL_BUFFER, .quiet = false},
    // The name manager finds the port's record, which may read the adapter, before it looks at the pointers.
    {NULLS(LRM_ReadWWN), .status = RM_STATUS_ERROR_NULL_BUFFER, .quiet = false},
    // The name manager finds the port's record, which may read the adapter, before it looks at the pointers.
    {NULLS(LRM_ChangeWWN), .status = RM_STATUS_ERROR_NULL_BUFFER, .quiet = false},
    // The name manager finds the port's record, which may read the adapter, before it looks at the pointers.
    {NULLS(LRM_RestoreWWN), .status = RM_STATUS_ERROR_NULL_BUFFER, .quiet = false},

    // A missing record is the null buffer of the virtual-port calls; a missing name is refused before anything.
    {NULLS(LRM_VPCreate), .statuses = {{0, RM_STATUS_ERROR_NULL_BUFFER}}},
    {NULLS(LRM_VPDelete)},
    // A missing list is the null buffer of the virtual-port calls.
    {NULLS(LRM_VPList), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // A missing list is the null buffer of the virtual-port calls.
    {NULLS(LRM_VPListTargets), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // A missing record is the null buffer of the virtual-port calls.
    {NULLS(LRM_VPGetAttributes), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // A missing word is the null buffer of the virtual-port calls.
    {NULLS(LRM_VPReadyStatus), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // A missing name is the null buffer of the virtual-port calls.
    {NULLS(LRM_VPAutoGenGetNext), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // A missing record or name is the null buffer of the virtual-port calls.
    {NULLS(LRM_VPAutoGenCreate), .status = RM_STATUS_ERROR_NULL_BUFFER},
    // The calls for virtual-machine hosts are not offered here, and look at no argument.
    {NULLS(LRM_VPFormatTarget), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    // The calls for virtual-machine hosts are not offered here, and look at no argument.
    {NULLS(LRM_VPPrepareDisk), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    // The calls for virtual-machine hosts are not offered here, and look at no argument.
    {NULLS(LRM_VMGetHostInfo), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    // The calls for virtual-machine hosts are not offered here, and look at no argument.
    {NULLS(LRM_ListVM), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    // The calls for virtual-machine hosts are not offered here, and look at no argument.
    {NULLS(LRM_GetVMInfo), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    // The calls for virtual-machine hosts are not offered here, and look at no argument.
    {NULLS(LRM_GetVMFromVPort), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
    // The calls for virtual-machine hosts are not offered here, and look at no argument.
    {NULLS(LRM_GetVPortFromVM), .status = RM_STATUS_ERROR_NOT_SUPPORTED},
};

} // namespace
} // namespace rized::test::nulls
