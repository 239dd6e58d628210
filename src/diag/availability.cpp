// Which ports take tests: that depends on the adapter's family and on its driver.
#include "diag/availability.h"

#include "access/identity.h"
#include "base/text.h"
#include "frame/board_map.h"
#include "frame/hba_name.h"
#include "platform/nqd.h"
#include "queries/driver/driver_type.h"
#include "queries/upcalls.h"

#include <mutex>
#include <unordered_map>

namespace rized {
namespace {

constexpr uint8_t kDriverInfoV3 = 3;
constexpr uint8_t kWindowsPortDriver = 1;
constexpr uint8_t kSolarisTvfcDriver = 17;
constexpr uint8_t kFirstLevelWithDiagnostics = 2;

std::once_flag gListed;
std::vector<DiagnosticPort> gPorts;
std::unordered_map<uint64_t, size_t> gRowByName;

/// Drivers from before the feature list are known by their kind and version.
bool olderDriverRunsTests(const NqdDriverInfo& info)
{
    const std::string_view version = fieldText(info.driverVersion);
    if (info.drvType == NQD_DRIVER_TYPE_LINUX)
        return version >= "8.0.16.22";
    if (info.drvType == kWindowsPortDriver || info.driverLevel < kFirstLevelWithDiagnostics)
        return false;
    return info.drvType != kSolarisTvfcDriver || version >= "6.1";
}

bool takesTests(int board)
{
    if (AdapterFamily(board) == kFamilyWithoutDiagnostics)
        return false;
    if (IsIstrelmoorUsingBoardNum(board))
        return true;

    NqdDriverInfo info{.drvInfoVer = NQD_DRIVER_INFO_V4};
    NQD_GetDrvInfo(board, &info);
    if (info.drvInfoVer == NQD_DRIVER_INFO_V4)
        return (info.featureList & NQD_FEATURE_DIAGNOSTICS) != 0;
    if (info.drvInfoVer == NQD_DRIVER_INFO_V2 || info.drvInfoVer == kDriverInfoV3)
        return olderDriverRunsTests(info);
    return GetDriverTypeByBoard(board) != RM_DRIVER_WINDOWS_PORT;
}

void listPorts()
{
    gPorts.clear();
    gRowByName.clear();
    for (const int board : localBoards()) {
        HBA_NAME name{};
        TvnGetWwpn(board, name);
        gRowByName.emplace(nameKey(name), gPorts.size());
        gPorts.push_back({name, board, takesTests(board)});
    }
}

} // namespace

const std::vector<DiagnosticPort>& diagnosticPorts()
{
    std::call_once(gListed, listPorts);
    return gPorts;
}

const DiagnosticPort* findDiagnosticPort(HBA_NAME name)
{
    const std::vector<DiagnosticPort>& ports = diagnosticPorts();
    const auto row = gRowByName.find(nameKey(name));
    return row == gRowByName.end() ? nullptr : &ports[row->second];
}

RM_STATUS _IntDiagAvailable(HBA_NAME port, uint32_t& version)
{
    const DiagnosticPort* const known = findDiagnosticPort(port);
    if (known == nullptr)
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;
    version = kDiagnosticVersion;
    return known->available ? RM_STATUS_OK : RM_STATUS_ERROR_DIAG_NOT_AVAILABLE;
}

} // namespace rized
