// Opening adapters by index, port or node name, and reading their records again while the data is stale.
#include "frame/open_adapter.h"

#include "base/text.h"
#include "frame/board_map.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "frame/port_lock.h"

#include <rized/model.h>

#include <array>
#include <mutex>

namespace rized {
namespace {

constexpr size_t kAdapterNameSize = 256;

std::mutex issueMgmtCmdMutex;
std::mutex getNumAdaptersMutex;

template <typename Record, typename Read>
HBA_STATUS readRecord(const OpenAdapter& adapter, Record& record, Read read)
{
    const HBA_STATUS status = retryIfStale(adapter, [&] {
        record = {};
        return read();
    });
    return status == HBA_STATUS_ERROR_STALE_DATA ? HBA_STATUS_OK : status;
}

bool hasNodeName(const OpenAdapter& adapter, int board, HBA_NAME name)
{
    const PortLock lock = PortLock::byBoard(board);
    HBA_ADAPTERATTRIBUTES attributes;
    return lock && readAdapterAttributes(adapter, attributes) == HBA_STATUS_OK && toName(attributes.NodeWWN) == name;
}

} // namespace

uint32_t GetNumberOfHbaAdapters()
{
    const std::scoped_lock lock{getNumAdaptersMutex};
    return HBA_GetNumberOfAdapters();
}

OpenAdapter::OpenAdapter(HBA_NAME port) : OpenAdapter{OpenLocalAdapter(TvnGetHbaApiBoardNumber(port))} {}

OpenAdapter& OpenAdapter::operator=(OpenAdapter&& other) noexcept
{
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

void OpenAdapter::close() noexcept
{
    if (handle_ == 0)
        return;
    const std::scoped_lock lock{issueMgmtCmdMutex};
    HBA_CloseAdapter(std::exchange(handle_, 0));
}

OpenAdapter OpenLocalAdapter(int index)
{
    OpenAdapter adapter;
    if (index < 0)
        return adapter;

    const std::scoped_lock lock{issueMgmtCmdMutex};
    std::array<char, kAdapterNameSize> name{};
    if (HBA_GetAdapterName(static_cast<HBA_UINT32>(index), name.data()) == HBA_STATUS_OK) {
        adapter.handle_ = HBA_OpenAdapter(name.data());
        traceLine(Log::Locks, "OpenLocalAdapter: adapterName: %s, adapterHandle: %x", name.data(), adapter.handle_);
    }
    return adapter;
}

OpenAdapter findHbaByWwn(HBA_NAME name, FindBy mode)
{
    if (mode == FindBy::PortName)
        return OpenAdapter{name};

    const auto count = static_cast<int>(GetNumberOfHbaAdapters());
    for (int index = 0; index < count; ++index) {
        const int board = TvnHbaApiBrdNumToBrdNum(index);
        if (board == kNoBoard)
            continue;
        if (OpenAdapter adapter = OpenLocalAdapter(index); adapter && hasNodeName(adapter, board, name))
            return adapter;
    }
    return {};
}

OpenAdapter TvnHbaNameToHbaApiBrdNum(HBA_NAME name)
{
    OpenAdapter adapter{name};
    if (HBA_NAME fcoePort{}; !adapter && TvnGetFcoeWwpn(name, &fcoePort) == RM_STATUS_OK)
        adapter = OpenAdapter{fcoePort};
    return adapter;
}

HBA_STATUS readAdapterAttributes(const OpenAdapter& adapter, HBA_ADAPTERATTRIBUTES& attributes)
{
    return readRecord(adapter, attributes, [&] { return HBA_GetAdapterAttributes(adapter.handle(), &attributes); });
}

HBA_STATUS readPortAttributes(const OpenAdapter& adapter, HBA_PORTATTRIBUTES& attributes)
{
    return readRecord(adapter, attributes,
                      [&] { return HBA_GetAdapterPortAttributes(adapter.handle(), 0, &attributes); });
}

HBA_STATUS readDiscoveredPortAttributes(const OpenAdapter& adapter, uint32_t index, HBA_PORTATTRIBUTES& attributes)
{
    return readRecord(adapter, attributes,
                      [&] { return HBA_GetDiscoveredPortAttributes(adapter.handle(), 0, index, &attributes); });
}

std::vector<ListedPort> listHbaApiPorts()
{
    std::vector<ListedPort> ports;
    const auto count = static_cast<int>(GetNumberOfHbaAdapters());
    for (int index = 0; index < count; ++index) {
        const OpenAdapter adapter = OpenLocalAdapter(index);
        HBA_PORTATTRIBUTES port;
        if (!adapter || readPortAttributes(adapter, port) != HBA_STATUS_OK)
            continue;
        HBA_ADAPTERATTRIBUTES attributes;
        const bool identified = readAdapterAttributes(adapter, attributes) == HBA_STATUS_OK;
        ports.push_back(
            {index, toName(port.PortWWN), std::string{identified ? fieldText(attributes.SerialNumber) : ""}});
    }
    return ports;
}

} // namespace rized
