// A board's PCI ids, and the questions that they answer.
#include "access/identity.h"

#include "access/pci_config.h"
#include "frame/capability.h"
#include "frame/log.h"
#include "platform/nqd.h"

#include <rized/model.h>
#include <rized/status.h>

namespace rized {
namespace {

// The standard header of configuration space.
constexpr size_t kVendorId = 0;
constexpr size_t kDeviceId = 2;
constexpr size_t kRevisionId = 8;
constexpr size_t kSubsystemVendorId = 44;
constexpr size_t kSubsystemId = 46;

RM_STATUS cachedPciIds(uint32_t board, PciIds& ids)
{
    uint8_t multiFunction = 0;
    const RM_STATUS status = TvnGetPciIds(board, &ids.deviceId, &ids.vendorId, &ids.subsystemId, &ids.subsystemVendorId,
                                          &ids.revisionId, &multiFunction);
    if (status == RM_STATUS_OK)
        ids.multiFunction = multiFunction != 0;
    return status;
}

/// All zero, which no predicate accepts, when they cannot be had.
PciIds idsOf(uint32_t board)
{
    PciIds ids;
    GetPciIds(board, ids);
    return ids;
}

} // namespace

RM_STATUS ReadHbaPciIds(uint32_t board, PciIds& ids)
{
    if (board >= NQD_MAX_BOARDS)
        return kBoardOutOfRange;

    PciConfigSpace config{};
    const uint32_t result = NQD_ReadPciCfg(board, config.data(), 0, config.size());
    if (result == NQD_OK) {
        const ByteReader header{config, ByteOrder::Little};
        ids = {
            .deviceId = header.u16At(kDeviceId),
            .vendorId = header.u16At(kVendorId),
            .subsystemId = header.u16At(kSubsystemId),
            .subsystemVendorId = header.u16At(kSubsystemVendorId),
            .revisionId = header.u8At(kRevisionId),
            .multiFunction = isMultiFunction(config),
        };
    }
    trace(
        Log::Firmware,
        "[ReadHbaPciIds] Board(%d). returnStat=%d. DeviceID=0x%x, VendorID=0x%x, SubVendorID=0x%x, SubSystemID=0x%x, HeaderType=0x%x\n",
        board, result, ids.deviceId, ids.vendorId, ids.subsystemVendorId, ids.subsystemId, ids.multiFunction);
    return result;
}

RM_STATUS GetPciIds(uint32_t board, PciIds& ids)
{
    RM_STATUS status = cachedPciIds(board, ids);
    if (status == RM_STATUS_OK) {
        trace(Log::Firmware, "[GetPciIds] Using Cached data\n");
    } else if (board < NQD_MAX_BOARDS) {
        trace(Log::Firmware, "[GetPciIds] Failed to retrieve cached data.  Calling ReadHbaPciIds\n");
        status = ReadHbaPciIds(board, ids);
    }
    trace(
        Log::Firmware,
        "[GetPciIds] rmStatus=0x%x. Board(%d). DeviceID=0x%x, VendorID=0x%x, SubVendorID=0x%x, SubSystemID=0x%x, RevisionID=0x%x, HeaderType=0x%x\n",
        status, board, ids.deviceId, ids.vendorId, ids.subsystemVendorId, ids.subsystemId, ids.revisionId,
        ids.multiFunction);
    return status;
}

bool isOrvelaBlade(uint32_t board)
{
    return isOrvelaBladeBoard(idsOf(board));
}

bool isBriskoFCBlade(uint32_t board)
{
    return isBriskoFCBladeBoard(idsOf(board));
}

bool isBeaconableBlade(uint32_t board)
{
    return isBeaconableBladeBoard(idsOf(board));
}

bool isPavruneBlade(uint32_t board)
{
    return isOrvelaPavruneBladeBoard(idsOf(board));
}

bool isCendral(uint32_t board)
{
    return isCendralBoard(idsOf(board));
}

bool isDravik(uint32_t board)
{
    return isDravikBoard(idsOf(board));
}

bool IsGorvik(uint32_t board)
{
    return kGorvikIds.contains(idsOf(board).deviceId);
}

bool IsOrvelaEnterprise(uint32_t board)
{
    return kOrvelaEnterpriseIds.contains(idsOf(board).deviceId);
}

bool isBriskoFC(uint32_t board)
{
    return isBriskoFCBoard(idsOf(board).deviceId);
}

bool isBrisko(uint32_t board)
{
    return isBriskoBoard(idsOf(board).deviceId);
}

bool isBriskoCnaUsingBoardNum(uint32_t board)
{
    return isBriskoCNABoard(idsOf(board).deviceId);
}

bool isBriskoFCoEUsingBoardNum(uint32_t board)
{
    return isBriskoFCoEBoard(idsOf(board).deviceId);
}

std::optional<uint32_t> IsHalvane(uint32_t board)
{
    return halvaneFamily(idsOf(board));
}

bool IsIstrelmoorUsingBoardNum(uint32_t board)
{
    HBA_NAME port{};
    return TvnGetCNAHbaName(board, &port) == RM_STATUS_OK && IsIstrelmoorUsingHbaName(port);
}

bool IsIstrelmoorUsingHbaName(HBA_NAME port)
{
    return hasCapability(port, RM_FEATURE_ISTRELMOOR);
}

} // namespace rized
