// The dumps that a daemon takes when the driver reports a failed or overheated adapter.
#include "access/identity.h"
#include "base/text.h"
#include "cnaconfig/asic/commands.h"
#include "diag/dump/adapter_state.h"
#include "diag/dump/firmware_dump.h"
#include "diag/dump/naming.h"
#include "diag/dump/retention.h"
#include "diag/dump/steps.h"
#include "diag/dump/writers.h"
#include "frame/board_map.h"
#include "frame/guarded.h"
#include "platform/nqd.h"

#include <rized/dumps.h>

namespace rized {
namespace {

constexpr const char* kDriverDump = "Dump_DriverDumpEpt";

RM_STATUS findPort(uint32_t board, const char* caller, DumpedPort& port)
{
    port.board = board;
    const RM_STATUS status = TvnGetWwpn(static_cast<int>(board), port.name);
    if (status != RM_STATUS_OK)
        traceLine(Log::Always, "ERROR: %s: TvnGetWwpn() failed", caller);
    return status;
}

// By PCI ids, since a failed adapter may not answer the mailbox that tells its family.
void classify(DumpedPort& port)
{
    if (IsOrvelaEnterprise(port.board)) {
        port.family = kOrvelaEnterpriseIds.front();
    } else if (isBriskoFC(port.board)) {
        port.family = kBriskoFcIds.front();
        port.kind = FunctionKind::BriskoFc;
    } else if (isBriskoFCoEUsingBoardNum(port.board)) {
        port.family = kBriskoFcoeIds.front();
        port.kind = FunctionKind::BriskoConverged;
    } else if (IsGorvik(port.board)) {
        port.family = kGorvikIds.front();
    }
}

// The report comes last: reading it needs a working adapter, and would disturb the state that is to be dumped.
RM_STATUS writeReport(DumpedPort& port, DumpSet& files)
{
    if (const RM_STATUS status = readAttributes(OpenAdapter{port.name}, Details::With, port); status != RM_STATUS_OK)
        return status;
    Dump_RevisionInfo(port, files);
    Dump_HbaInfo(port, files);
    Dump_DriverParams(port.name, files);
    if (!isBriskoKind(port.kind))
        Dump_ConfigRegions(port.board, files);
    if (port.kind == FunctionKind::BriskoConverged)
        writeTreeReport(files);
    return RM_STATUS_OK;
}

// Creates the files only when the adapter has a dump.
RM_STATUS fetchFirmwareDump(const DumpedPort& port, DumpSet& files)
{
    const std::string id = briskoId(port.name);
    Dump_PurgeDumpFiles(id, port.family);
    const PortLock lock = lockPatiently([&] { return PortLock::wholeAdapter(port.name); });
    if (!lock)
        return RM_STATUS_ERROR_BUSY;

    bool available = false;
    RM_STATUS status = Dump_IsFFSDumpAvailable(port.board, available);
    if (status != RM_STATUS_OK)
        return logFailure(kDriverDump, "Dump_IsFFSDumpAvailable", status);
    if (!available) {
        traceLine(Log::Always, "Dump_DriverDumpEpt: No FFS dump image available");
        return RM_STATUS_OK;
    }

    if (status = Dump_CreateDumpFiles(files, id, port.family, DumpFiles::All); status != RM_STATUS_OK)
        return status;
    if (status = Dump_GetFFSDump(port.board, files.image.get(), DumpInitiator::Firmware); status != RM_STATUS_OK)
        return logFailure(kDriverDump, "Dump_GetFFSDump", status);
    logFailure(kDriverDump, "Dump_DeleteFFSDump", Dump_DeleteFFSDump(port.board));
    return RM_STATUS_OK;
}

// Leaves a Gorvik adapter's ASIC in maintenance mode.
RM_STATUS dumpAdapterState(const DumpedPort& port, DumpSet& files)
{
    if (kOrvelaEnterpriseIds.contains(port.family)) {
        enterDumpState(port.board, DDI_ONDI);
        Dump_OrvelaNVLog(port.board, files);
    }

    const PortLock lock = lockPatiently([&] { return PortLock::byBoard(static_cast<int>(port.board)); });
    if (!lock)
        return giveUpOnBusyBoard(port.board, "acquireHbaSemaphoreByBoardNumber");
    dumpOffline(port.board, files);
    if (kGorvikIds.contains(port.family)) {
        NQD_ResetAdapter(port.board, NQD_RESET_PORT);
        dumpAsicLogs(port.board, files);
    }
    return RM_STATUS_OK;
}

// An adapter that has failed once is not trusted with traffic again.
void leaveOffLine(uint32_t board)
{
    if (enterDumpState(board, DDI_OFFDI))
        clock::sleepFor(kStateSettlingTime);
    enterDumpState(board, DDI_INITFFDI);
}

RM_STATUS normalExit(RM_STATUS status)
{
    rm_printf("*** Dump: Normal Exit");
    return status;
}

RM_STATUS dumpFailedBrisko(DumpedPort& port)
{
    DumpSet files;
    if (const RM_STATUS status = fetchFirmwareDump(port, files); status != RM_STATUS_OK || !files.text)
        return status;
    const RM_STATUS status = writeReport(port, files);
    const RM_STATUS result = finishDump(files, status);
    return status == RM_STATUS_OK ? normalExit(result) : result;
}

RM_STATUS dumpFailedAdapter(DumpedPort& port)
{
    const std::string id = portId(port.name);
    Dump_PurgeDumpFiles(id, port.family);
    DumpSet files;
    if (const RM_STATUS status = Dump_CreateDumpFiles(files, id, port.family, DumpFiles::All); status != RM_STATUS_OK)
        return status;
    if (const RM_STATUS status = dumpAdapterState(port, files); status != RM_STATUS_OK)
        return finishDump(files, status);

    const RM_STATUS status = guarded([&] { return writeReport(port, files); });
    if (kGorvikIds.contains(port.family))
        logFailure("Dump", "CRM_PelkoCmd_Reset", CRM_PelkoCmd_Reset(port.board, PelkoImage::Operational));
    const RM_STATUS result = finishDump(files, status);
    if (status != RM_STATUS_OK)
        return result;
    leaveOffLine(port.board);
    return normalExit(result);
}

std::string describeEvent(uint32_t type)
{
    switch (type) {
    case RM_TEMPERATURE_CRITICAL:
        return formatText(" Event Type  = %d (Critical)\n", type);
    case RM_TEMPERATURE_THRESHOLD:
        return formatText(" Event Type  = %d (Threshold)\n", type);
    case RM_TEMPERATURE_NORMAL:
        return formatText(" Event Type  = %d (Normal)\n", type);
    default:
        return formatText(" Unknown Event Type  = %d\n", type);
    }
}

RM_STATUS reportTemperature(DumpedPort& port, uint32_t eventType, uint32_t temperature)
{
    const std::string id = portId(port.name);
    Dump_PurgeDumpFiles(id, port.family);
    DumpSet files;
    RM_STATUS status = Dump_CreateDumpFiles(files, id, port.family, DumpFiles::TextOnly);
    if (status != RM_STATUS_OK)
        return status;

    status = readAttributes(OpenAdapter{port.name}, Details::With, port);
    if (status != RM_STATUS_OK) {
        Dump_WriteStringToTxtFileNoLegend(files.text.get(),
                                          "Fatal Temperature Event; cannot obtain adapter information.\n");
        return finishDump(files, status);
    }
    Dump_WriteStringToTxtFileNoLegend(files.text.get(), "WARNING: HBA Temperature Event:\n" + describeEvent(eventType) +
                                                            formatText(" Temperature = %d\n\n", temperature));
    Dump_RevisionInfo(port, files);
    Dump_HbaInfo(port, files);
    return finishDump(files, RM_STATUS_OK);
}

} // namespace
} // namespace rized

using namespace rized;

RM_STATUS Dump_DriverDumpEpt(uint32_t board, void* output, uint32_t size)
{
    return guarded([&] {
        rm_printf("\n*** EPT: Dump_DriverDumpEpt");
        traceLine(Log::Dump, "Dump_DriverDumpEpt: board=%d, output=%p, size=%d", board, output, size);
        gDumpType = DumpType::Driver;

        DumpedPort port;
        if (const RM_STATUS status = findPort(board, kDriverDump, port); status != RM_STATUS_OK)
            return status;
        classify(port);
        return isBriskoKind(port.kind) ? dumpFailedBrisko(port) : dumpFailedAdapter(port);
    });
}

RM_STATUS Dump_TemperatureDumpEpt(uint32_t board, uint32_t eventType, uint32_t temperature)
{
    return guarded([&] {
        gDumpType = DumpType::Temperature;
        DumpedPort port;
        const RM_STATUS status = findPort(board, "Dump_TemperatureDumpEpt", port);
        return status == RM_STATUS_OK ? reportTemperature(port, eventType, temperature) : status;
    });
}
