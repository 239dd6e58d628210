// The ports that a local port sees in its fabric.
#include "api/frames.h"
#include "base/clock.h"
#include "base/text.h"
#include "frame/hba_name.h"
#include "frame/port_lock.h"
#include "remote/ct/frame.h"

#include <rized/local_adapters.h>

#include <array>

using namespace rized;

namespace {

// Lets other users of the adapter in between two ports.
constexpr auto kPauseAfterPort = 10ms;

// The name server's GSPN_ID request (FC-GS): the symbolic name of the port at an address.
constexpr ct::Field kAddress{ct::kPreambleSize};
constexpr size_t kNameLengthAt = ct::kPreambleSize; // of the response; the name follows
constexpr uint8_t kCtRevision = 1;
constexpr uint8_t kDirectoryService = 0xFC;
constexpr uint8_t kNameServer = 2;
constexpr uint16_t kGspnId = 0x0118;
constexpr uint32_t kAddressMask = 0xFFFFFF;
constexpr size_t kResponseRoom = 1024;

// A port that has registered no name is rejected, which is no failure.
HBA_STATUS askNameServer(const OpenAdapter& adapter, uint32_t address, std::string& name)
{
    std::array<uint8_t, ct::kPreambleSize + sizeof address> request{};
    const ct::Frame frame{request, ByteOrder::Big};
    frame.set(ct::kRevision, kCtRevision);
    frame.set(ct::kGsType, kDirectoryService);
    frame.set(ct::kGsSubtype, kNameServer);
    frame.set(ct::kCode, kGspnId);
    frame.set(kAddress, address & kAddressMask);

    std::array<uint8_t, kResponseRoom> response{};
    const HBA_STATUS status =
        HBA_SendCTPassThru(adapter.handle(), request.data(), request.size(), response.data(), response.size());
    const ByteReader answer{response, ByteOrder::Big};
    if (status == HBA_STATUS_OK && !ct::Frame{response, ByteOrder::Big}.isReject())
        name = answer.textAt(kNameLengthAt + 1, answer.u8At(kNameLengthAt));
    return status;
}

// The caller holds the port's semaphore.
RM_STATUS appendUnlessVirtual(const OpenAdapter& adapter, uint32_t index, RM_DISCOVERED_PORTS& list)
{
    HBA_PORTATTRIBUTES port;
    if (readDiscoveredPortAttributes(adapter, index, port) != HBA_STATUS_OK)
        return RM_STATUS_ERROR_PARTIAL_DATA;

    std::string name{fieldText(port.PortSymbolicName)};
    const RM_STATUS status = name.empty() ? askNameServer(adapter, port.PortFcId, name) : RM_STATUS_OK;
    if (!contains(withCase(name, LetterCase::Upper), "VPORT"))
        list.ports[list.count++] = {toName(port.NodeWWN), toName(port.PortWWN), toName(port.FabricName), port.PortType};
    return status;
}

RM_STATUS readLocalPort(int board, const OpenAdapter& adapter, HBA_PORTATTRIBUTES& port)
{
    const PortLock lock = PortLock::byBoard(board);
    return lock ? readPortAttributes(adapter, port) : RM_STATUS_ERROR_BUSY;
}

RM_STATUS listDiscoveredPorts(int board, RM_DISCOVERED_PORTS& list)
{
    const uint32_t room = std::exchange(list.count, 0);
    const int index = TvnBrdNumToHbaApiBrdNum(board);
    if (index == kNoHbaApiIndex)
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;
    const OpenAdapter adapter = OpenLocalAdapter(index);
    if (!adapter)
        return adapter.status();

    HBA_PORTATTRIBUTES local{};
    if (const RM_STATUS status = readLocalPort(board, adapter, local); status != RM_STATUS_OK)
        return status;
    if (room < local.NumberofDiscoveredPorts) {
        list.count = local.NumberofDiscoveredPorts;
        return RM_STATUS_ERROR_MORE_DATA;
    }

    RM_STATUS result = RM_STATUS_OK;
    for (uint32_t discovered = 0; discovered < local.NumberofDiscoveredPorts; ++discovered) {
        PortLock lock = PortLock::byBoard(board);
        if (!lock)
            return RM_STATUS_ERROR_BUSY;
        const RM_STATUS status = appendUnlessVirtual(adapter, discovered, list);
        if (status != RM_STATUS_OK && result != RM_STATUS_ERROR_PARTIAL_DATA)
            result = status;
        lock.release();
        rized::clock::sleepFor(kPauseAfterPort);
    }
    return result;
}

} // namespace

RM_STATUS RM_GetAllDiscoveredPortsInfo(int32_t board, RM_DISCOVERED_PORTS* list)
{
    if (list == nullptr)
        return RM_STATUS_ERROR_NULL_BUFFER;
    return guarded([&] { return listDiscoveredPorts(board, *list); });
}
