// Entering and leaving the FCoE ASIC's maintenance mode.
#include "cnaconfig/asic/maintenance.h"

#include "access/identity.h"
#include "cnaconfig/asic/commands.h"
#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/guarded.h"
#include "frame/open_adapter.h"
#include "frame/port_lock.h"

namespace rized {
namespace {

bool readLocked(int board, const OpenAdapter& adapter, HBA_PORTATTRIBUTES& attributes)
{
    const PortLock lock = PortLock::byBoard(board);
    return lock && readPortAttributes(adapter, attributes) == HBA_STATUS_OK;
}

} // namespace

bool offersAsicFeature(uint32_t board, HbaFeatureTag tag)
{
    HBA_NAME port{};
    return IsGorvik(board) &&
           (TvnGetWwpn(static_cast<int>(board), port) != RM_STATUS_OK || !capabilityRefused(port, tag));
}

MaintenanceBracket::MaintenanceBracket(uint32_t board) : board_{board}, status_{SetPelkoModeForCmd()} {}

MaintenanceBracket::~MaintenanceBracket()
{
    if (modeChanged_)
        guarded([&] { return CRM_PelkoCmd_SetMode(board_, PelkoMode::Normal); });
}

RM_STATUS MaintenanceBracket::SetPelkoModeForCmd()
{
    const int board = static_cast<int>(board_);
    const int index = TvnBrdNumToHbaApiBrdNum(board);
    if (index == kNoHbaApiIndex)
        return RM_STATUS_ERROR;

    const OpenAdapter adapter = OpenLocalAdapter(index);
    if (!adapter)
        return adapter.status();

    HBA_PORTATTRIBUTES attributes{};
    if (!readLocked(board, adapter, attributes))
        return RM_STATUS_ERROR;
    if (attributes.PortState == HBA_PORTSTATE_ONLINE)
        return RM_STATUS_OK;

    const RM_STATUS status = CRM_PelkoCmd_SetMode(board_, PelkoMode::Maintenance);
    modeChanged_ = status == RM_STATUS_OK;
    return status;
}

} // namespace rized
