// The log file of a Gorvik adapter: the text logs and panic registers of its FCoE ASIC.
#include "base/text.h"
#include "cnaconfig/asic/logs.h"
#include "diag/dump/adapter_state.h"
#include "diag/dump/writers.h"
#include "frame/log.h"

namespace rized {
namespace {

constexpr size_t kRuleLength = 75;

// `buffer` is the number by which the log tells the commands' reply buffers apart.
template <typename Send>
RM_STATUS issue(const char* command, uint32_t board, int buffer, Send&& send)
{
    trace(Log::Dump, "\nIssuing KMI %s, Board=%d", command, board);
    const RM_STATUS status = send();
    if (status == RM_STATUS_ERROR_MALLOC)
        trace(Log::Always, "\nDump_GorvikLogs_v2: Malloc Error(%d)", buffer);
    else if (status != RM_STATUS_OK)
        trace(Log::Always, "\nKMI %s Error; RmStatus=%d", command, status);
    return status;
}

std::string heading(const std::string& title)
{
    return "\n\n" + title + '\n' + std::string(kRuleLength, '-');
}

std::string listLogs(const std::vector<PelkoLogDescriptor>& logs)
{
    std::string text = "LogId   Entries   Size   Name\n-----   -------   ----   ----";
    for (const PelkoLogDescriptor& log : logs)
        text += formatText("\n %2d      %4d    %4d    %s", log.LogId, log.Entries, log.Size, log.Name.c_str());
    return text;
}

std::string listEntries(const PelkoLogEntries& entries)
{
    std::string text;
    for (const PelkoLogEntry& entry : entries)
        text += formatText("\n%3d: %s", entry.index, entry.text.c_str());
    return text;
}

std::string describePanic(const PelkoPanicLog& log)
{
    std::string text = formatText("\nType         = %x\nRegsEpc      = %08x\nRegsCp0Cause = %08x\nRegsCp0Stat  = %08x",
                                  log.Type, log.RegsEpc, log.RegsCp0Cause, log.RegsCp0Stat);
    for (size_t i = 0; i < log.RegsGp.size(); ++i)
        text += formatText("\nRegsGp[%02zx]   = %08x", i, log.RegsGp[i]);
    text += formatText("\nLogPresent   = %08x\nNumEntries   = %08x\nEntrySize    = %d.\nHead Entry   = %d.",
                       log.LogPresent, log.NumEntries, log.EntrySize, log.headEntry);
    return text + heading("Panic Log Entries") + listEntries(log.entries);
}

} // namespace

RM_STATUS Dump_GorvikLogs_v2(uint32_t board, FILE* log)
{
    const auto write = [&](std::string_view text) { return Dump_WritePureStringToTxtFileNoLegend(log, text); };

    PelkoConfigInfo config;
    std::vector<PelkoLogDescriptor> logs;
    RM_STATUS status = issue("GetConfig", board, 0, [&] { return CRM_PelkoCmd_GetConfig(board, config); });
    if (status == RM_STATUS_OK)
        status = issue("GetLogConfig", board, 1, [&] { return CRM_PelkoCmd_GetLogConfig(board, config, logs); });
    if (status != RM_STATUS_OK)
        return status;
    Dump_WriteStringToTxtFile(log, {}, {"Converged Enhanced Ethernet (CEE) Log"});
    write(listLogs(logs));

    for (uint32_t i = 0; i < logs.size(); ++i) {
        PelkoLogEntries entries;
        status = issue("GetLogData", board, 2, [&] { return CRM_PelkoCmd_GetLogData(board, i, logs[i], entries); });
        if (status != RM_STATUS_OK)
            return status;
        write(heading(formatText("Log %d: %s", i, logs[i].Name.c_str())) + listEntries(entries));
    }

    write(heading("Panic Log Registers"));
    std::optional<PelkoPanicLog> panic;
    status = issue("GetPanicLog", board, 3, [&] { return CRM_PelkoCmd_GetPanicLog(board, config, panic); });
    if (status == RM_STATUS_ERROR_MALLOC)
        return status;
    if (panic)
        write(describePanic(*panic));
    return write("\n\n");
}

} // namespace rized
