// The texts of the FCoE ASIC's console.
#include "cnaconfig/asic/console_reports.h"

#include "cnaconfig/asic/counter_names.h"
#include "frame/log.h"

#include <rized/fcoe_asic.h>

namespace rized {
namespace {

constexpr size_t kRuleLength = 75;
constexpr int kLifLabelWidth = 16;

const char* imageText(uint32_t type)
{
    switch (type) {
    case RM_PELKO_FW_OPERATIONAL:
        return " (Operational)";
    case RM_PELKO_FW_GOLDEN:
        return " (Golden)";
    case RM_PELKO_FW_DIAGNOSTIC:
        return " (Diagnostic)";
    default:
        return "";
    }
}

const char* flagText(uint32_t value, const char* whenZero, const char* whenOne)
{
    if (value > 1)
        return "";
    return value == 0 ? whenZero : whenOne;
}

void printVersion(const std::array<uint8_t, 4>& version)
{
    rm_printf("\nFwVersion    = %08x", std::bit_cast<uint32_t>(version));
    if (version[3] == 'n')
        rm_printf(" (%c%d.%d.%d) ", version[3], version[2], version[1], version[0]);
    else
        rm_printf(" (%d.%d%c%d) ", version[3], version[2], version[1], version[0]);
}

void printSettings(const char* title, const PelkoPortSettings& settings)
{
    rm_printf("\n%s", title);
    for (size_t port = 0; port < settings.FcoeCos.size(); ++port) {
        rm_printf("\n Port: %zu", port);
        rm_printf("\n  FcoeCos     = %08x", settings.FcoeCos.at(port));
        rm_printf("\n  PauseType   = %08x", settings.PauseType.at(port));
        rm_printf("\n  Priority    = %08x", settings.Priority.at(port));
        rm_printf("\n  UifPortType = %08x", settings.UifPortType.at(port));
    }
}

void printEntries(const PelkoLogEntries& entries)
{
    rm_printf("\n%s", std::string(kRuleLength, '-').c_str());
    for (const PelkoLogEntry& entry : entries)
        rm_printf("\n%3d: %s", entry.index, entry.text.c_str());
    rm_printf("\n");
}

} // namespace

void printInit(const PelkoInitInfo& info)
{
    rm_printf("\nBBCredit     = %08x", info.BBCredit);
    rm_printf("\nFrameSize    = %08x", info.FrameSize);
    rm_printf("\nFruDataValid = %08x", info.FruDataValid);
    rm_printf("\nFwType       = %08x%s", info.FwType, imageText(info.FwType));
    printVersion(info.FwVersion);
    rm_printf("\nMaintStatus  = %08x%s", info.MaintStatus, flagText(info.MaintStatus, " (Normal)", " (Maintenance)"));
    rm_printf("\nResetStatus  = %08x\n", info.ResetStatus);
}

void printConfig(const PelkoConfigInfo& config)
{
    printSettings("Default", config.defaults);
    printSettings("Current", config.current);
    for (size_t port = 0; port < config.DcxPresent.size(); ++port)
        rm_printf("\nDcxPresent[%zu] = %08x", port, config.DcxPresent.at(port));
    rm_printf("\nLogConfigSize = %08x", config.LogConfigSize);
    rm_printf("\nPanicLogSize  = %08x", config.PanicLogSize);
    rm_printf("\nFcoeFormat          = %08x", config.FcoeFormat);
    rm_printf("\nFcoeFormatCurrent   = %08x", config.FcoeFormatCurrent);
    rm_printf("\nFcoeFormatSupported = %08x", config.FcoeFormatSupported);
}

void printFruData(const PelkoFruData& data)
{
    for (size_t index = 0; index < data.macAddresses.size(); ++index) {
        std::array<uint8_t, sizeof(uint64_t)> bytes{};
        ByteWriter{bytes, ByteOrder::Big}.u64(data.macAddresses.at(index));
        rm_printf("\nMac Address %zu = %02x:%02x:%02x:%02x:%02x:%02x", index, bytes[2], bytes[3], bytes[4], bytes[5],
                  bytes[6], bytes[7]);
    }
    rm_printf("\nFlags = %08x\n", data.Flags);
}

void printLoopbackMode(uint32_t mode)
{
    rm_printf("\nMode = %d%s\n", mode, flagText(mode, " (Disabled)", " (Enabled)"));
}

void printCounters(const std::vector<std::string>& names, int width, const PelkoCounters& counters)
{
    for (size_t index = 0; index < names.size(); ++index)
        rm_printf("\n %-*s: %d", width, names[index].c_str(), static_cast<int32_t>(counters.at(index)));
    rm_printf("\n");
}

void printLifCounters(const PelkoCounters& counters)
{
    const std::vector<std::string> names = lifCounterNames();
    for (size_t index = 0; index < names.size(); ++index)
        rm_printf("\n %-*s%d", kLifLabelWidth, (names[index] + ":").c_str(), static_cast<int32_t>(counters.at(index)));
    rm_printf("\n");
}

void printLogTable(const std::vector<PelkoLogDescriptor>& logs)
{
    rm_printf("\nLogId   Entries   Size   Name");
    rm_printf("\n-----   -------   ----   ----");
    for (const PelkoLogDescriptor& log : logs)
        rm_printf("\n %2d      %4d    %4d    %s", log.LogId, log.Entries, log.Size, log.Name.c_str());
    rm_printf("\n");
}

void printLog(uint32_t index, const PelkoLogDescriptor& log, const PelkoLogEntries& entries)
{
    rm_printf("\nLog %d: %s", index, log.Name.c_str());
    printEntries(entries);
}

void printPanicLog(const PelkoPanicLog& log)
{
    rm_printf("\nType         = %08x", log.Type);
    rm_printf("\nRegsEpc      = %08x", log.RegsEpc);
    rm_printf("\nRegsCp0Cause = %08x", log.RegsCp0Cause);
    rm_printf("\nRegsCp0Stat  = %08x", log.RegsCp0Stat);
    for (size_t index = 0; index < log.RegsGp.size(); ++index)
        rm_printf("\nRegsGp[%02zx]   = %08x", index, log.RegsGp.at(index));
    rm_printf("\nLogPresent   = %08x", log.LogPresent);
    rm_printf("\nNumEntries   = %08x", log.NumEntries);
    rm_printf("\nEntrySize    = %d.", log.EntrySize);
    rm_printf("\nHead Entry   = %d.", log.headEntry);
    rm_printf("\n\nPanic Log");
    printEntries(log.entries);
}

} // namespace rized
