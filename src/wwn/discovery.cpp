// Collecting the names on the SAN, and looking for a new name among them.
#include "wwn/discovery.h"

#include "frame/board_map.h"
#include "frame/open_adapter.h"
#include "frame/port_lock.h"
#include "frame/wwn_text.h"

#include <algorithm>

namespace rized {
namespace {

struct PortTypeText {
    uint32_t type;
    const char* text;
};

// The types from 0xFFF0 are our own; the others are those of the HBA API.
constexpr PortTypeText kPortTypeTexts[] = {
    {HBA_PORTTYPE_OTHER, "Other"},
    {HBA_PORTTYPE_NOTPRESENT, "Not Present"},
    {HBA_PORTTYPE_NPORT, "N_Port (Fabric)"},
    {HBA_PORTTYPE_NLPORT, "NL_Port (Public Loop)"},
    {HBA_PORTTYPE_FLPORT, "FL_Port"},
    {HBA_PORTTYPE_FPORT, "FPort (Fabric Port)"},
    {9, "E_Port (Fabric Expansion port)"},
    {10, "G_Port (Generic Fabric Port)"},
    {HBA_PORTTYPE_LPORT, "L_Port (Private Loop)"},
    {HBA_PORTTYPE_PTP, "Point to Point"},
    {0xFFF0, "Virtual WWPN"},
    {0xFFF1, "Virtual WWNN"},
    {0xFFF2, "Target WWPN on virtual port"},
    {0xFFF3, "Target WWNN on virtual port"},
};

void addPortAndNode(const HBA_PORTATTRIBUTES& port, uint32_t board, DiscoveredNames& names)
{
    names.push_back({toName(port.PortWWN), port.PortType, true, board});
    names.push_back({toName(port.NodeWWN), port.PortType, false, board});
}

HBA_PORTATTRIBUTES readOwnPort(const OpenAdapter& adapter, LogFile& log)
{
    HBA_PORTATTRIBUTES port{};
    bool again = false;
    retryIfStale(adapter, [&] {
        if (std::exchange(again, true))
            log.entry("[WWNMgmtChange(DiscoveryProc)] HBA_GetAdapterPortAttributes STALE ");
        return HBA_GetAdapterPortAttributes(adapter.handle(), 0, &port);
    });
    return port;
}

std::optional<HBA_PORTATTRIBUTES> readRemotePort(const OpenAdapter& adapter, uint32_t index, LogFile& log)
{
    HBA_PORTATTRIBUTES port{};
    bool again = false;
    const HBA_STATUS last = retryIfStale(adapter, [&] {
        const HBA_STATUS status = HBA_GetDiscoveredPortAttributes(adapter.handle(), 0, index, &port);
        if (!std::exchange(again, true) && status != HBA_STATUS_OK)
            log.entry("[WWNMgmtChange(DiscoveryProc)] HBA_GetDiscoveredPortAttributes != HBA_STATUS_OK");
        return status;
    });
    return last == HBA_STATUS_OK ? std::optional{port} : std::nullopt;
}

} // namespace

std::string CTvnWWNDisco::getPortTypeString() const
{
    const auto* const row = std::ranges::find(kPortTypeTexts, portType, &PortTypeText::type);
    return formatText("\"%s\"", row != std::end(kPortTypeTexts) ? row->text : "Unknown");
}

void discoverNames(uint32_t board, const std::atomic<bool>& stop, DiscoveredNames& names, LogFile& log)
{
    OpenAdapter adapter = OpenLocalAdapter(TvnBrdNumToHbaApiBrdNum(static_cast<int>(board)));
    if (!adapter)
        return;
    const PortLock lock = PortLock::byBoard(static_cast<int>(board));
    if (!lock)
        return;

    const HBA_PORTATTRIBUTES own = readOwnPort(adapter, log);
    if (own.NumberofDiscoveredPorts == 0) {
        log.entry("[WWNMgmtChange(DiscoveryProc)] NumberofDiscoveredPorts = 0 ");
        addPortAndNode(own, board, names);
    } else {
        log.entry("[WWNMgmtChange(DiscoveryProc)] cPortAttributes.NumberofDiscoveredPorts = %u",
                  own.NumberofDiscoveredPorts);
    }

    for (uint32_t index = 0; index < own.NumberofDiscoveredPorts && !stop; ++index) {
        const auto remote = readRemotePort(adapter, index, log);
        if (!remote)
            continue;
        addPortAndNode(*remote, board, names);
        if (const HBA_NAME fabric = toName(remote->FabricName); !isZero(fabric))
            names.push_back({fabric, remote->PortType});
    }
    adapter.close();
}

bool isInUseOnSan(const DiscoveredNames& names, uint32_t board, const WwnPair& wanted, LogFile& log)
{
    log.entry("[WWNMgmtChange] Items discovered: %zu", names.size());
    for (const CTvnWWNDisco& seen : names) {
        log.entry("[WWNMgmtChange] Item: %s .PortType: %s .Board: %u", wwnText(seen.name).c_str(),
                  seen.getPortTypeString().c_str(), seen.board);
    }

    const auto duplicate = std::ranges::find_if(
        names, [&](const CTvnWWNDisco& seen) { return seen.name == wanted.wwpn && seen.board != board; });
    if (duplicate == names.end())
        return false;

    log.entry("[WWNMgmtChange] Duplicate found !!! RM_STATUS_ERROR_WWN_DUPLICATE. PortType: %s",
              duplicate->getPortTypeString().c_str());
    log.entry("[WWNMgmtChange] PortWWN: %s", wwnText(wanted.wwpn).c_str());
    log.entry("[WWNMgmtChange] NodeWWN: %s", wwnText(wanted.wwnn).c_str());
    log.entry("[WWNMgmtChange] Local board: %u TempPtr->Board: %u", board, duplicate->board);
    return true;
}

} // namespace rized
