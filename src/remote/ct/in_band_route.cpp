// Commands through the first local adapter whose SAN reaches the target port.
#include "base/text.h"
#include "frame/board_map.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "frame/open_adapter.h"
#include "frame/port_lock.h"
#include "frame/wwn_text.h"
#include "platform/nqd_link.h"
#include "remote/ct/route.h"

namespace rized::ct {
namespace {

HBA_STATUS askForPort(const OpenAdapter& adapter, int board, HBA_NAME port)
{
    HBA_PORTATTRIBUTES attributes{};
    traceStamped(Log::Remote, "IssueMgmtCmd: Calling HBA_GetPortAttributesByWWN %s for board %d", wwnText(port).c_str(),
                 board);
    HBA_STATUS status = HBA_GetPortAttributesByWWN(adapter.handle(), toWwn(port), &attributes);
    traceStamped(Log::Remote, "IssueMgmtCmd: HBA_GetPortAttributesByWWN for board %d returned %u", board, status);
    if (status != HBA_STATUS_ERROR_STALE_DATA)
        return status;

    traceStamped(Log::Remote, "IssueMgmtCmd: Refreshing, then re-calling HBA_GetPortAttributesByWWN for board %d",
                 board);
    HBA_RefreshInformation(adapter.handle());
    status = HBA_GetPortAttributesByWWN(adapter.handle(), toWwn(port), &attributes);
    traceStamped(Log::Remote, "IssueMgmtCmd: HBA_GetPortAttributesByWWN (2nd try) for board %d returned %u", board,
                 status);
    return status;
}

bool reaches(int index, int board, HBA_NAME port)
{
    const OpenAdapter adapter = OpenLocalAdapter(index);
    if (!adapter)
        return false;
    const PortLock lock = PortLock::byBoard(board);
    if (!lock)
        return false;

    const HBA_STATUS status = askForPort(adapter, board, port);
    if (status == HBA_STATUS_OK)
        traceStamped(Log::Remote, "IssueMgmtCmd: Found adapter to send request out on: %d", board);
    else if (status == HBA_STATUS_ERROR_STALE_DATA)
        traceStamped(Log::Remote, "IssueMgmtCmd: Board %d link is apparently down", board);
    else
        traceStamped(Log::Remote, "IssueMgmtCmd: Can't send request out on adapter %d", board);
    return status == HBA_STATUS_OK;
}

class InBandRoute final : public Route {
public:
    explicit InBandRoute(HBA_NAME targetPort) : targetPort_{targetPort} {}

    RM_STATUS open() override
    {
        const auto adapters = static_cast<int>(GetNumberOfHbaAdapters());
        for (int index = 0; index < adapters; ++index) {
            board_ = TvnHbaApiBrdNumToBrdNum(index);
            if (board_ != kNoBoard && reaches(index, board_, targetPort_))
                return RM_STATUS_OK;
        }
        return RM_STATUS_ERROR_LINK_UNAVAILABLE;
    }

    RM_STATUS send(uint32_t /*code*/, ByteView wire, Response& response, uint32_t timeoutSeconds) override
    {
        response.reset();
        // The port must not be in the middle of something, but is not held while the peer takes its time.
        if (!PortLock::byBoard(board_)) {
            traceLine(Log::Locks, "IssueMgmntCmd: ERROR: could not acquire semaphore: board=%d", board_);
            return RM_STATUS_ERROR_BUSY;
        }
        return SendMgmtCommand(static_cast<uint32_t>(board_), targetPort_.bytes, wire.data(),
                               static_cast<uint32_t>(wire.size()), response.room.data(), &response.length,
                               timeoutSeconds);
    }

private:
    HBA_NAME targetPort_;
    int board_ = kNoBoard;
};

} // namespace

std::unique_ptr<Route> inBandRoute(HBA_NAME targetPort)
{
    return std::make_unique<InBandRoute>(targetPort);
}

} // namespace rized::ct
