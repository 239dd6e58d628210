// The sub-commands of the FCoE ASIC's console. None enters maintenance mode by itself.
#include "cnaconfig/asic/console.h"

#include "cnaconfig/asic/console_reports.h"
#include "cnaconfig/asic/counter_names.h"
#include "frame/hex_dump.h"
#include "frame/log.h"

#include <rized/fcoe_asic.h>
#include <rized/transceiver.h>

#include <algorithm>

namespace rized {
namespace {

using Arguments = PelkoTestArguments;

constexpr uint32_t kMaxReadWords = 1024;
constexpr uint32_t kLastLoopbackPort = 1;
constexpr uint32_t kLastLif = 3;
constexpr uint32_t kLastEthernetPort = 3;
constexpr uint32_t kLastPort = 5;

constexpr int kAsicNameWidth = 32;
constexpr int kEthernetNameWidth = 18;
constexpr int kFibreChannelNameWidth = 26;

void announce(const char* command, uint32_t board)
{
    rm_printf("\nIssuing %s, Board=%d\n", command, board);
}

/// Prints the result of a query that has succeeded.
template <typename Print>
RM_STATUS shown(RM_STATUS status, Print print)
{
    if (status == RM_STATUS_OK)
        print();
    return status;
}

RM_STATUS notingNoRoom(const char* test, RM_STATUS status)
{
    if (status == RM_STATUS_ERROR_MALLOC)
        rm_printf("\nCRM_PelkoTest_%s: ERROR: Malloc Error", test);
    return status;
}

template <PelkoImage kImage>
RM_STATUS reset(uint32_t board, const Arguments&)
{
    rm_printf("\nIssuing PelkoReset(%s), Board=%d", kImage == PelkoImage::Golden ? "Golden" : "Operational", board);
    return CRM_PelkoCmd_Reset(board, kImage);
}

template <PelkoMode kMode>
RM_STATUS setMode(uint32_t board, const Arguments&)
{
    rm_printf("\nIssuing SetMode(%s), Board=%d", kMode == PelkoMode::Normal ? "Normal" : "Maintenance", board);
    return CRM_PelkoCmd_SetMode(board, kMode);
}

RM_STATUS readMemory(uint32_t board, const Arguments& arguments)
{
    const uint32_t address = arguments[0];
    const uint32_t count = arguments[1];
    if (count > kMaxReadWords)
        return RM_STATUS_ERROR_PARAMETER_VALUE;

    rm_printf("\nIssuing ReadMem, Board=%d, Address=%08x, WordCount=%08x\n", board, address, count);
    std::array<uint32_t, kMaxReadWords> room{};
    const std::span words = std::span{room}.first(count);
    return shown(CRM_PelkoCmd_ReadMem(board, address, words), [&] {
        rm_printf("\nMemory Buffer (excluding Response Code): \n");
        DumpWords(words);
        rm_printf("\n");
    });
}

RM_STATUS writeMemory(uint32_t board, const Arguments& arguments)
{
    const uint32_t address = arguments[0];
    const uint32_t count = arguments[1];
    if (count > kPelkoMaxWriteWords)
        return RM_STATUS_ERROR_ARG;

    const auto words = std::span{arguments}.last<kPelkoMaxWriteWords>();
    rm_printf("\nIssuing WriteMem, Board=%d, Address=%08x, WordCount=%08x", board, address, count);
    rm_printf("\n  w0=%08x, w1=%08x, w2=%08x, w3=%08x\n", words[0], words[1], words[2], words[3]);
    return CRM_PelkoCmd_WriteMem(board, address, words.first(count));
}

RM_STATUS setFruData(uint32_t board, const Arguments& arguments)
{
    const auto [high0, low0, high1, low1, flags, unused] = arguments;
    rm_printf("\nIssuing SetFruData: Board=%d, Mac0=%08x:%08x, Mac1=%08x:%08x, Flags=%08x\n", board, high0, low0, high1,
              low1, flags);
    return CRM_PelkoCmd_SetFruData(board, {{uint64_t{high0} << 32U | low0, uint64_t{high1} << 32U | low1}, flags});
}

RM_STATUS setLoopback(uint32_t board, const Arguments& arguments)
{
    rm_printf("\nIssuing Loopback: Board=%d, PortId=%d, LbMode=%d\n", board, arguments[0], arguments[1]);
    return CRM_PelkoCmd_Loopback(board, arguments[0], arguments[1]);
}

RM_STATUS runDiagnostic(uint32_t board, const Arguments& arguments)
{
    rm_printf("\nIssuing Diagnostic, Board=%d, LoopCount=%d\n", board, arguments[0]);
    return CRM_PelkoCmd_Diagnostic(board, arguments[0]);
}

RM_STATUS panic(uint32_t board, const Arguments&)
{
    announce("Panic", board);
    return CRM_PelkoCmd_Panic(board);
}

RM_STATUS showAsicStats(uint32_t board, const Arguments&)
{
    announce("GetAsicStats", board);
    PelkoCounters counters;
    return shown(CRM_PelkoCmd_GetAsicStats(board, counters),
                 [&] { printCounters(asicCounterNames(), kAsicNameWidth, counters); });
}

RM_STATUS showConfig(uint32_t board, const Arguments&)
{
    announce("GetConfig", board);
    PelkoConfigInfo config;
    return shown(CRM_PelkoCmd_GetConfig(board, config), [&] { printConfig(config); });
}

RM_STATUS showDiagLog(uint32_t board, const Arguments&)
{
    announce("GetDiagLog", board);
    std::array<uint32_t, kPelkoDiagLogWords> words{};
    return shown(CRM_PelkoCmd_GetDiagLog(board, words), [&] { DumpWords(words); });
}

RM_STATUS showFruData(uint32_t board, const Arguments&)
{
    announce("GetFruData", board);
    PelkoFruData data;
    return shown(CRM_PelkoCmd_GetFruData(board, data), [&] { printFruData(data); });
}

RM_STATUS showInit(uint32_t board, const Arguments&)
{
    announce("GetInit", board);
    PelkoInitInfo info;
    return shown(CRM_PelkoCmd_GetInit(board, info), [&] { printInit(info); });
}

RM_STATUS showLoopbackMode(uint32_t board, const Arguments& arguments)
{
    const uint32_t port = arguments[0];
    if (port > kLastLoopbackPort)
        return RM_STATUS_ERROR_ARG;

    rm_printf("\nIssuing GetLbMode: Board=%d, PortId=%d\n", board, port);
    uint32_t mode = 0;
    return shown(CRM_PelkoCmd_GetLbMode(board, port, mode), [&] { printLoopbackMode(mode); });
}

RM_STATUS showLifStats(uint32_t board, const Arguments& arguments)
{
    const uint32_t lif = arguments[0];
    if (lif > kLastLif)
        return RM_STATUS_ERROR_PARAMETER_VALUE;

    rm_printf("\nIssuing GetLifStats, Board=%d, LifId=%d\n", board, lif);
    PelkoCounters counters;
    return shown(CRM_PelkoCmd_GetLifStats(board, lif, counters), [&] { printLifCounters(counters); });
}

RM_STATUS showPortStats(uint32_t board, const Arguments& arguments)
{
    const uint32_t port = arguments[0];
    if (port > kLastPort)
        return RM_STATUS_ERROR_PARAMETER_VALUE;

    rm_printf("\nIssuing GetPortStats, Board=%d, PortId=%d\n", board, port);
    PelkoCounters counters;
    return shown(CRM_PelkoCmd_GetPortStats(board, port, counters), [&] {
        if (port <= kLastEthernetPort)
            printCounters(ethernetCounterNames(), kEthernetNameWidth, counters);
        else
            printCounters(fibreChannelCounterNames(), kFibreChannelNameWidth, counters);
    });
}

RM_STATUS showSfpData(uint32_t board, const Arguments&)
{
    announce("GetSfpData", board);
    std::array<uint8_t, RM_SFF_PAGE_SIZE> pageA0{};
    std::array<uint8_t, RM_SFF_PAGE_SIZE> pageA2{};
    return shown(CRM_PelkoCmd_GetSfpData(board, pageA0, pageA2), [&] {
        DumpBytesAscii(pageA0);
        DumpBytesAscii(pageA2);
    });
}

void printSuccess()
{
    rm_printf("\nSuccess\n");
}

RM_STATUS readLogSizes(uint32_t board, PelkoConfigInfo& config)
{
    announce("GetConfig", board);
    return shown(CRM_PelkoCmd_GetConfig(board, config), printSuccess);
}

RM_STATUS listLogs(uint32_t board, const char* test, std::vector<PelkoLogDescriptor>& logs)
{
    PelkoConfigInfo config;
    if (const RM_STATUS status = readLogSizes(board, config); status != RM_STATUS_OK)
        return status;
    return notingNoRoom(test, CRM_PelkoCmd_GetLogConfig(board, config, logs, [&] { announce("GetLogConfig", board); }));
}

RM_STATUS showLogConfig(uint32_t board, const Arguments&)
{
    std::vector<PelkoLogDescriptor> logs;
    return shown(listLogs(board, "GetLogConfig", logs), [&] { printLogTable(logs); });
}

// A log that cannot be read does not hide the others.
RM_STATUS showLogData(uint32_t board, const Arguments& arguments)
{
    std::vector<PelkoLogDescriptor> logs;
    RM_STATUS status = shown(listLogs(board, "GetLogData", logs), printSuccess);
    if (status != RM_STATUS_OK)
        return status;

    const uint32_t wanted = arguments[0];
    if (wanted >= logs.size() && wanted != RM_PELKO_ALL_LOGS)
        return RM_STATUS_ERROR_PARAMETER_VALUE;

    for (uint32_t index = 0; index < logs.size() && status != RM_STATUS_ERROR_MALLOC; ++index) {
        if (index != wanted && wanted != RM_PELKO_ALL_LOGS)
            continue;
        PelkoLogEntries entries;
        status =
            shown(CRM_PelkoCmd_GetLogData(board, index, logs[index], entries, [&] { announce("GetLogData", board); }),
                  [&] { printLog(index, logs[index], entries); });
    }
    return notingNoRoom("GetLogData", status);
}

RM_STATUS showPanicLog(uint32_t board, const Arguments&)
{
    PelkoConfigInfo config;
    if (const RM_STATUS status = readLogSizes(board, config); status != RM_STATUS_OK)
        return status;

    std::optional<PelkoPanicLog> log;
    const RM_STATUS status = CRM_PelkoCmd_GetPanicLog(board, config, log, [&] { announce("GetPanicLog", board); });
    if (log)
        printPanicLog(*log);
    return notingNoRoom("GetPanicLog", status);
}

struct SubCommand {
    uint32_t number;
    RM_STATUS (*run)(uint32_t board, const Arguments& arguments);
};

constexpr auto kSubCommands = std::to_array<SubCommand>({
    {RM_PELKO_TEST_RESET_OPERATIONAL, reset<PelkoImage::Operational>},
    {RM_PELKO_TEST_RESET_GOLDEN, reset<PelkoImage::Golden>},
    {RM_PELKO_TEST_MAINTENANCE_MODE, setMode<PelkoMode::Maintenance>},
    {RM_PELKO_TEST_NORMAL_MODE, setMode<PelkoMode::Normal>},
    {RM_PELKO_TEST_READ_MEMORY, readMemory},
    {RM_PELKO_TEST_WRITE_MEMORY, writeMemory},
    {RM_PELKO_TEST_SET_FRU_DATA, setFruData},
    {RM_PELKO_TEST_LOOPBACK, setLoopback},
    {RM_PELKO_TEST_DIAGNOSTIC, runDiagnostic},
    {RM_PELKO_TEST_PANIC, panic},
    {RM_PELKO_TEST_ASIC_STATS, showAsicStats},
    {RM_PELKO_TEST_CONFIG, showConfig},
    {RM_PELKO_TEST_DIAG_LOG, showDiagLog},
    {RM_PELKO_TEST_FRU_DATA, showFruData},
    {RM_PELKO_TEST_INIT, showInit},
    {RM_PELKO_TEST_LOOPBACK_MODE, showLoopbackMode},
    {RM_PELKO_TEST_LIF_STATS, showLifStats},
    {RM_PELKO_TEST_LOG_CONFIG, showLogConfig},
    {RM_PELKO_TEST_LOG_DATA, showLogData},
    {RM_PELKO_TEST_PANIC_LOG, showPanicLog},
    {RM_PELKO_TEST_PORT_STATS, showPortStats},
    {RM_PELKO_TEST_SFP_DATA, showSfpData},
});

} // namespace

RM_STATUS CRM_PelkoTest(uint32_t board, uint32_t test, const PelkoTestArguments& arguments)
{
    const auto* command = std::ranges::find(kSubCommands, test, &SubCommand::number);
    return command == kSubCommands.end() ? RM_STATUS_ERROR_ARG : command->run(board, arguments);
}

} // namespace rized
