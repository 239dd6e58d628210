// Whether the driver and the access library allow a dump, and the dump of a Fibre Channel or a Brisko adapter.
#include "diag/dump/port_dump.h"

#include "base/text.h"
#include "cnaconfig/asic/commands.h"
#include "diag/dump/adapter_state.h"
#include "diag/dump/firmware_dump.h"
#include "diag/dump/naming.h"
#include "diag/dump/retention.h"
#include "diag/dump/steps.h"
#include "frame/board_map.h"
#include "frame/capability.h"
#include "platform/device_ids.h"
#include "platform/nqd.h"
#include "queries/driver/driver_type.h"
#include "queries/driver/numbers.h"

#include <rized/model.h>

#include <array>

namespace rized {
namespace {

// Takes a port name through a user's dump: identify() settles kind, board and family, examine()
// gathers attributes and refuses what cannot be dumped, and only then are old files purged and new
// ones made. The report is written for every kind; after it, a Fibre Channel or Brisko adapter is
// dumped under a lock, while the Istrelmoor kinds end with the report. All steps share one
// DumpedPort and one DumpSet.
constexpr const char* kCaller = "Dump_UserInitiatedEpt";

using Version = std::array<int64_t, 4>;

// Versions compare number by number from the left, so 6.9 is below 6.10, which a comparison of
// texts would get wrong.
constexpr Version kFirstMiniportWithDumps{1, 0, 0, 6};
constexpr Version kFirstSolarisLibraryWithDumps{6, 10};

// Missing parts and parts without a leading number count as 0, and parts after the fourth are
// ignored: "1.0.1" gives {1, 0, 1, 0}. An empty text gives all zeros, which is below every minimum
// here.
Version parseVersion(std::string_view text)
{
    Version version{};
    const std::vector<std::string_view> parts = splitWords(text, "vV.,");
    for (size_t i = 0; i < std::min(parts.size(), version.size()); ++i)
        version[i] = leadingNumber(parts[i], Radix::Decimal).value_or(0);
    return version;
}

bool driverLevelAllowsDumps(uint32_t board)
{
    constexpr uint8_t kFirstLevel = 2;
    NqdDriverInfo info{};
    info.drvInfoVer = NQD_DRIVER_INFO_V2;
    return NQD_GetDrvInfo(board, &info) != NQD_ERROR && info.driverLevel >= kFirstLevel;
}

// Older access libraries do not have the dump states.
bool accessLibraryAllowsDumps(const DumpedPort& port)
{
    uint32_t type = 0;
    GetDriverType(port.name, type);
    const Version version = parseVersion(accessLibraryVersion());
    if (isWindowsMiniport(type))
        return version >= kFirstMiniportWithDumps;
    // Tested before isSolarisDriver(), so this type is judged by the library version and the
    // remaining Solaris types by the driver level.
    if (type == RM_DRIVER_SOLARIS_TVFC)
        return version >= kFirstSolarisLibraryWithDumps;
    if (isSolarisDriver(type))
        return driverLevelAllowsDumps(port.board);
    return isUnixDriver(type) && version >= Version{1, 0, 1};
}

bool isIstrelmoorKind(FunctionKind kind)
{
    return kind == FunctionKind::NicOrIscsi || kind == FunctionKind::Fcoe;
}

// Any function of a Brisko converged adapter is dumped as the adapter's first FCoE function.
RM_STATUS identify(HBA_NAME name, DumpedPort& port)
{
    port.name = name;
    const bool briskoConverged = hasCapability(name, RM_FEATURE_BRISKO_CNA);
    // On success port.name becomes the FCoE function's name, so the board number is looked up
    // again below. The capabilities are still asked of the name that was passed in.
    if (briskoConverged && TvnGetBoardNumber(name) >= kFirstConvergedBoard &&
        TvnGetFcoeWwpn(name, &port.name) != RM_STATUS_OK)
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    const int board = TvnGetBoardNumber(port.name);
    port.board = static_cast<uint32_t>(board);

    // Returns before port.family is set, so these kinds keep its initial value in the later family
    // tests.
    if (!briskoConverged && hasCapability(name, RM_FEATURE_ISTRELMOOR)) {
        port.kind = hasCapability(name, RM_FEATURE_IZ_FCOE) ? FunctionKind::Fcoe : FunctionKind::NicOrIscsi;
        return RM_STATUS_OK;
    }
    port.family = AdapterFamily(board);
    if (briskoConverged)
        port.kind = FunctionKind::BriskoConverged;
    else if (hasCapability(name, RM_FEATURE_BRISKO_FC))
        port.kind = FunctionKind::BriskoFc;
    return RM_STATUS_OK;
}

// A NicOrIscsi function passes without attributes or a version check. The details are read only
// for FibreChannel, the one kind whose sections use them.
RM_STATUS examine(DumpedPort& port)
{
    if (port.kind == FunctionKind::NicOrIscsi)
        return RM_STATUS_OK;
    const Details details = port.kind == FunctionKind::FibreChannel ? Details::With : Details::Without;
    if (const RM_STATUS status = readAttributes(TvnHbaNameToHbaApiBrdNum(port.name), details, port);
        status != RM_STATUS_OK)
        return status;
    if (port.board == static_cast<uint32_t>(kNoBoard))
        return RM_STATUS_ERROR_INVALID_HANDLE;
    return accessLibraryAllowsDumps(port) ? RM_STATUS_OK : RM_STATUS_ERROR_NOT_SUPPORTED;
}

// The status of a step such as Dump_OrvelaNVLog() is dropped, so one that fails does not keep the
// later ones out of the report.
void writeReport(const DumpedPort& port, DumpSet& files)
{
    Dump_RevisionInfo(port, files);
    Dump_HbaInfo(port, files);
    if (port.kind != FunctionKind::NicOrIscsi)
        Dump_DriverParams(port.name, files);
    if (port.kind == FunctionKind::FibreChannel)
        Dump_ConfigRegions(port.board, files);
    if (isIstrelmoorKind(port.kind) || port.kind == FunctionKind::BriskoConverged)
        writeTreeReport(files);
    if (kNvLogFamilies.contains(port.family))
        Dump_OrvelaNVLog(port.board, files);
}

RM_STATUS dumpFibreChannelAdapter(const DumpedPort& port, DumpSet& files)
{
    const PortLock lock = lockPatiently([&] { return PortLock::forLongOperation(port.name); });
    if (!lock)
        return giveUpOnBusyBoard(port.board, "acquireHbaSemaphore");

    dumpOffline(port.board, files);
    // When dumpAsicLogs() returns true the mode has to be set back to Normal, and this happens
    // while the lock is still held. A failure is logged but does not fail the dump.
    if (kGorvikIds.contains(port.family) && dumpAsicLogs(port.board, files))
        logFailure("Dump", "CRM_PelkoCmd_SetMode(DISABLE)", CRM_PelkoCmd_SetMode(port.board, PelkoMode::Normal));
    return RM_STATUS_OK;
}

// An older dump goes first, so that the one found afterwards is known to be new.
RM_STATUS forceFirmwareDump(uint32_t board)
{
    bool available = false;
    Dump_IsFFSDumpAvailable(board, available);
    RM_STATUS status = available ? logFailure(kCaller, "Dump_DeleteFFSDump", Dump_DeleteFFSDump(board)) : RM_STATUS_OK;
    if (status == RM_STATUS_OK)
        status = logFailure(kCaller, "Dump_ForceFFSDump", Dump_ForceFFSDump(board));
    if (status != RM_STATUS_OK)
        return status;

    status = Dump_IsFFSDumpAvailable(board, available);
    if (available)
        return RM_STATUS_OK;
    traceLine(Log::Always, "%s: Dump_IsFFSDumpAvailable error: status=0x%x, bDumpAvailable=0", kCaller, status);
    // Reached without a dump: if the query itself succeeded, its RM_STATUS_OK must not pass for
    // success, so the dump counts as failed.
    return status != RM_STATUS_OK ? status : RM_STATUS_ERROR_DUMP_FAILED;
}

RM_STATUS dumpBriskoAdapter(const DumpedPort& port, DumpSet& files)
{
    const PortLock lock = lockPatiently([&] { return PortLock::wholeAdapter(port.name); });
    if (!lock)
        return RM_STATUS_ERROR_BUSY;

    if (const RM_STATUS status = forceFirmwareDump(port.board); status != RM_STATUS_OK)
        return status;
    // Returns before the deletion below if the image could not be fetched, so the dump stays on
    // the adapter.
    if (const RM_STATUS status = Dump_GetFFSDump(port.board, files.image.get(), DumpInitiator::User);
        status != RM_STATUS_OK)
        return logFailure(kCaller, "Dump_GetFFSDump", status);
    return logFailure(kCaller, "Dump_DeleteFFSDump", Dump_DeleteFFSDump(port.board));
}

} // namespace

RM_STATUS Dump_UserInitiatedEpt(HBA_NAME name, Stream report)
{
    // Set before the report is written, because writeFibreChannelSections() reads this global to
    // decide whether a Gorvik transceiver may be read.
    gDumpType = DumpType::User;
    DumpedPort port;
    RM_STATUS status = identify(name, port);
    if (status == RM_STATUS_OK)
        status = examine(port);
    if (status != RM_STATUS_OK)
        return status;

    // A Brisko dump covers the whole adapter and is filed under its serial number; the other kinds
    // use the port's name.
    const std::string id = isBriskoKind(port.kind) ? briskoId(port.name) : portId(port.name);
    Dump_PurgeDumpFiles(id, port.family);
    DumpSet files;
    files.text = std::move(report);
    // A stream passed in by the caller becomes the text file, and then no dump files are created
    // here.
    if (!files.text) {
        const DumpFiles wanted = isIstrelmoorKind(port.kind) ? DumpFiles::TextOnly : DumpFiles::All;
        if (status = Dump_CreateDumpFiles(files, id, port.family, wanted); status != RM_STATUS_OK)
            return status;
    }

    writeReport(port, files);
    if (port.kind == FunctionKind::FibreChannel)
        status = dumpFibreChannelAdapter(port, files);
    else if (isBriskoKind(port.kind))
        status = dumpBriskoAdapter(port, files);
    // For the Istrelmoor kinds status is still RM_STATUS_OK here. A failed adapter dump also comes
    // this way, with its status handed on.
    return finishDump(files, status);
}

} // namespace rized
