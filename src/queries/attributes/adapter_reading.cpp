// The exchange with the adapter that opens the adapter and discovery queries.
#include "queries/attributes/adapter_reading.h"

#include "access/readings.h"
#include "base/text.h"
#include "frame/board_map.h"
#include "queries/link_settings.h"
#include "queries/port_exchange.h"

#include <sys/utsname.h>

namespace rized {

RM_STATUS readAdapter(HBA_NAME port, PortKind kind, const char* caller, PortStateWanted state, AdapterReading& reading)
{
    PortExchange exchange{port, caller};
    if (const RM_STATUS status = exchange.read(reading.adapter, reading.port); status != RM_STATUS_OK)
        return status;
    reading.handle = exchange.handle();

    // The adapter was found through the board map, so it has a board.
    const int board = TvnGetBoardNumber(port);
    reading.stopped = GetBoardTemp(board, reading.temperature) == RM_STATUS_ERROR_ADAPTER_STOPPED;
    if (state == PortStateWanted::WithLinkDownSetting && kind == PortKind::FibreChannel)
        updateFCPortState(port, reading.port.PortState);

    PciIds ids{};
    if (GetPciIds(board, ids) == RM_STATUS_OK)
        reading.pciIds = ids;
    reading.family = kind == PortKind::Fcoe ? ids.deviceId : AdapterFamily(board);
    reading.targetMode = IsTargetModeUsingBoardNum(board) ? 1 : 0;
    return RM_STATUS_OK;
}

std::string hostName()
{
    utsname names{};
    return std::string{::uname(&names) == 0 ? fieldText(names.nodename) : "DEFAULT HostName"};
}

} // namespace rized
