// Listing a port's virtual ports, and the targets that one of them sees.
#include "base/text.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "queries/bindings/driver_bindings.h"
#include "wwn/vport/checks.h"
#include "wwn/vport/driver_codes.h"
#include "wwn/vport/vports.h"

#include <cstdlib>
#include <memory>

namespace rized {
namespace {

// The driver is given this many rows beyond the count that it is told.
constexpr size_t kSpareVportRows = 63;
constexpr size_t kSpareNodeRows = 1;

/// A list for the driver to fill: a head that holds the count, then the rows. False when there is no memory.
template <typename Head, typename Row>
class DriverList {
public:
    DriverList(uint32_t room, size_t spareRows)
        : head_{static_cast<Head*>(std::calloc(1, sizeof(Head) + sizeof(Row) * (room + spareRows))), &std::free},
          room_{room}
    {
        if (head_)
            head_->count = room;
    }

    explicit operator bool() const { return head_ != nullptr; }
    Head* head() const { return head_.get(); }

    /// The rows that were filled: never more than the room, whatever the driver counts.
    std::span<const Row> rows(bool overflowed) const
    {
        return {static_cast<const Row*>(static_cast<const void*>(head_.get() + 1)),
                overflowed ? room_ : std::min(head_->count, room_)};
    }

private:
    std::unique_ptr<Head, decltype(&std::free)> head_;
    uint32_t room_;
};

bool isTarget(const NqdNodeInfo& node)
{
    return (node.flags & NQD_NODE_HIDDEN) == 0 && !isFabricServer(node.fcId);
}

HBA_FCPSCSIENTRY toTarget(const NqdNodeInfo& node)
{
    HBA_FCPSCSIENTRY target{};
    copyText(target.ScsiId.OSDeviceName, fieldText(node.osDeviceName));
    target.ScsiId.ScsiBusNumber = node.scsiBus;
    target.ScsiId.ScsiTargetNumber = node.scsiTarget;
    target.ScsiId.ScsiOSLun = node.scsiOsLun;
    target.FcpId.FcId = node.fcId;
    copyBytes(target.FcpId.NodeWWN.wwn, node.wwnn);
    copyBytes(target.FcpId.PortWWN.wwn, node.wwpn);
    target.FcpId.FcpLun = static_cast<HBA_UINT64>(node.fcpLun);
    return target;
}

} // namespace

RM_STATUS VPList(HBA_NAME port, RM_VPORT_LIST* list)
{
    uint32_t board = 0;
    if (const RM_STATUS status = findVportBoard(port, {.operation = __func__, .required = {list}}, board))
        return status;
    const DriverList<NqdVportList, NqdVportRow> found{list->count, kSpareVportRows};
    if (!found)
        return RM_STATUS_ERROR_MALLOC;

    const uint32_t code = NQD_VPGetList(board, found.head());
    const bool overflowed = code == NQD_VPORT_MORE_DATA;
    if (code != 0)
        traceStamped(Log::Error, "VPList, NQD_VPGetList failed, status: %d board: %d", code, board);
    if (code != 0 && !overflowed)
        return statusOfVportFailure(code, kListFailures);

    std::ranges::transform(found.rows(overflowed), &list->entry[0], [](const NqdVportRow& row) {
        return RM_VPORT_ENTRY{toName(row.wwpn), toName(row.wwnn), row.fcId, 0};
    });
    list->count = found.head()->count;
    return overflowed ? RM_STATUS_ERROR_MORE_DATA : RM_STATUS_OK;
}

RM_STATUS VPListTargets(HBA_NAME port, HBA_NAME vport, HBA_FCPTARGETMAPPING* targets)
{
    uint32_t board = 0;
    if (const RM_STATUS status = findVportBoard(port, {.operation = __func__, .required = {targets}}, board))
        return status;
    const DriverList<NqdNodeInfoList, NqdNodeInfo> found{targets->NumberOfEntries, kSpareNodeRows};
    if (!found)
        return RM_STATUS_ERROR_MALLOC;

    const uint32_t code = NQD_GetAllNodeInfoByWWN(board, vport.bytes, found.head());
    const bool overflowed = code == NQD_VPORT_MORE_DATA;
    if (code != 0)
        traceStamped(Log::Error, "VPListTargets, NQD_GetAllNodeInfoByWWN failed, status: %d board: %d", code, board);
    if (code != 0 && !overflowed)
        return statusOfVportFailure(code, kListFailures);

    const std::span room{&targets->entry[0], targets->NumberOfEntries};
    uint32_t kept = 0;
    for (const NqdNodeInfo& node : found.rows(overflowed)) {
        if (isTarget(node))
            room[kept++] = toTarget(node);
    }
    targets->NumberOfEntries = overflowed ? found.head()->count : kept;
    return overflowed ? RM_STATUS_ERROR_MORE_DATA : RM_STATUS_OK;
}

} // namespace rized
