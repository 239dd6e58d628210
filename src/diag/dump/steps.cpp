// Reading a port's attributes, reporting the tree, taking a board into and out of its dump state, and its ASIC logs.
#include "diag/dump/steps.h"

#include "base/clock.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "cnaconfig/asic/commands.h"
#include "diag/dump/adapter_state.h"
#include "diag/dump/writers.h"
#include "diag/tree_report.h"
#include "frame/guarded.h"
#include "platform/nqd.h"

namespace rized {

RM_STATUS readAttributes(const OpenAdapter& adapter, Details details, DumpedPort& port)
{
    if (!adapter)
        return RM_STATUS_ERROR_ILLEGAL_WWN;
    RM_STATUS status = retryIfStale(adapter, [&] { return HBA_GetAdapterAttributes(adapter.handle(), &port.adapter); });
    if (status == RM_STATUS_OK)
        status = readPortAttributes(adapter, port.port);
    if (status == RM_STATUS_OK && details == Details::With)
        status = getAddlHbaAttributes(port.name, adapter.handle(), port.details);
    return status;
}

void writeTreeReport(DumpSet& files)
{
    FILE* text = files.text.get();
    Dump_WritePureStringToTxtFileNoLegend(text, "---------------\nQUNA Report:\n");
    const uint32_t nodes = Dump_QunaReport(0, text);
    Dump_WritePureStringToTxtFileNoLegend(text, formatText("\nTotal Reported Nodes: %d\n\n", nodes));
}

bool enterDumpState(uint32_t board, uint32_t state)
{
    if (NQD_SetDumpEnv(board, DDI_SHOW) == state)
        return false;
    NQD_SetDumpEnv(board, state);
    return true;
}

void dumpOffline(uint32_t board, DumpSet& files)
{
    enterDumpState(board, DDI_OFFDI);
    const ScopeExit backOnLine{[board] { NQD_SetDumpEnv(board, DDI_ONDI); }};
    if (gDumpType == DumpType::Driver)
        clock::sleepFor(kStateSettlingTime);
    Dump_JxiInterfaceDump(board, files);

    enterDumpState(board, DDI_INITFFDI);
    clock::sleepFor(kStateSettlingTime);
    Dump_HbaDump(board, files);
}

RM_STATUS giveUpOnBusyBoard(uint32_t board, const char* lockName)
{
    traceLine(Log::Dump | Log::Locks, "Dump: %s: fail", lockName);
    traceLine(Log::Dump, "Cleanup.. setting board back online..");
    for (const uint32_t state : {DDI_OFFDI, DDI_INITFFDI, DDI_ONDI})
        enterDumpState(board, state);
    return RM_STATUS_ERROR_BUSY;
}

bool dumpAsicLogs(uint32_t board, DumpSet& files)
{
    const RM_STATUS status = CRM_PelkoCmd_SetMode(board, PelkoMode::Maintenance);
    if (logFailure("Dump", "CRM_PelkoCmd_SetMode(ENABLE)", status) != RM_STATUS_OK)
        return false;
    // Whatever happens here, the caller must get to end the mode.
    logFailure("Dump", "Dump_GorvikLogs_v2", guarded([&] { return Dump_GorvikLogs_v2(board, files.asicLog.get()); }));
    return true;
}

RM_STATUS logFailure(const char* caller, const char* step, RM_STATUS status)
{
    if (status != RM_STATUS_OK)
        traceLine(Log::Always, "%s: %s error: status=0x%x", caller, step, status);
    return status;
}

} // namespace rized
