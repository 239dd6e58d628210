// The load list, the wake-up parameters, the loop map and the locator light.
#include "diag/reads.h"

#include "access/identity.h"
#include "access/load_list.h"
#include "access/wakeup_params.h"
#include "base/text.h"
#include "diag/gates.h"
#include "diag/idle_port.h"
#include "frame/board_map.h"
#include "platform/chips.h"
#include "platform/nqd_link.h"

#include <rized/model.h>

namespace rized {
namespace {

RM_FLASHLOADLIST_ENTRY describe(uint32_t board, const LoadListEntry& program)
{
    RM_FLASHLOADLIST_ENTRY entry{.Next = program.next,
                                 .Previous = program.previous,
                                 .ImageAddress = program.imageAddress,
                                 .ImageSize = program.imageSize,
                                 .ProgramId = {program.id.word, program.id.second},
                                 .IsWakeupImage = IsWakeupImage(board, program.id)};
    copyText(entry.Description, program.description);
    copyText(entry.ProgramType, GetProgramTypeString(program.id));
    copyText(entry.Revision, ShowEncodedRevHelper(program.id.word));
    return entry;
}

RM_STATUS DiagGetLoadListParams(uint32_t board, RM_FLASHLOADLIST_PARAMS& list)
{
    std::vector<LoadListEntry> programs;
    if (ReadFlashLoadList(board, programs) != RM_STATUS_OK)
        return RM_STATUS_ERROR;

    list.NumEntries = 0;
    for (const LoadListEntry& program : programs)
        std::span{list.Entry}[list.NumEntries++] = describe(board, program);
    return RM_STATUS_OK;
}

RM_STATUS DiagGetWakeupParams(uint32_t board, RM_WAKEUP_PARAMS& parameters)
{
    WakeupParms block;
    if (ReadWakeupParms(board, block) != RM_STATUS_OK)
        return RM_STATUS_ERROR;

    copyBytes(writableBytesOf(parameters), bytesOf(block));
    parameters.HasExpansionRom = HasExpansionRom(AdapterFamily(static_cast<int>(board))) == 0;
    return RM_STATUS_OK;
}

RM_STATUS DiagGetLoopMap(uint32_t board, _RM_LOOPMAP& map)
{
    NqdLinkInfo link{};
    if (NQD_GetLinkInfo(board, &link) != 0)
        return RM_STATUS_ERROR;

    // The count is the driver's, and the positions end with the record.
    const ByteView positions = bytesOf(link).subspan(offsetof(NqdLinkInfo, loopMap));
    for (const uint8_t alpa : positions.first(std::min<size_t>(link.loopMapCount, positions.size()))) {
        const uint8_t kind = alpa == static_cast<uint8_t>(link.address) ? RM_LOOP_THIS_PORT : RM_LOOP_OTHER_PORT;
        if (alpa != NQD_LOOP_POSITION_UNUSED)
            map.Entry[map.NumEntries++] = {0, alpa, kind};
    }
    return RM_STATUS_OK;
}

template <typename Record>
RM_STATUS readLocked(HBA_NAME name, RM_STATUS (*read)(uint32_t, Record&), Record& record)
{
    IdlePort port{name, RM_STATUS_ERROR_COMMAND_UNSUPPORTED};
    return port.lockUnlessStopped() ? read(port.board(), record) : port.status();
}

RM_STATUS DiagBeacon(HBA_NAME name, RM_BEACON_STATE state)
{
    IdlePort port{name};
    if (port && IsIstrelmoorUsingBoardNum(port.board()))
        return TvnCNABeaconing(name, RM_BEACON_SET, &state);
    if (!port.lockUnlessStopped())
        return port.status();
    return Diag_SetBeaconState(port.board(), static_cast<uint8_t>(state) == RM_BEACON_STATE_ON);
}

RM_STATUS DiagBeaconState(HBA_NAME name, RM_BEACON_STATE& state)
{
    IdlePort port{name};
    if (port && IsIstrelmoorUsingBoardNum(port.board()))
        return TvnCNABeaconing(name, RM_BEACON_GET, &state);
    if (!port.lockUnlessStopped())
        return port.status();

    RM_STATUS status = Diag_GetBeaconState(port.board(), state);
    if (state == RM_BEACON_STATE_UNKNOWN)
        return status;

    uint32_t blade = 0;
    status = _IntGetHBAFeature(name, RM_FEATURE_BLADE, &blade);
    if (status == RM_STATUS_OK && blade == 1 && !isBeaconableBlade(port.board()))
        state = RM_BEACON_STATE_UNKNOWN;
    return status;
}

} // namespace

RM_STATUS _IntDiagGetLoadListParams(HBA_NAME port, RM_FLASHLOADLIST_PARAMS& list)
{
    const RM_STATUS status = passGates(port, RM_FEATURE_FLASH_LOAD_LIST);
    return status != RM_STATUS_OK ? status : readLocked(port, DiagGetLoadListParams, list);
}

RM_STATUS _IntDiagGetWakeupParams(HBA_NAME port, RM_WAKEUP_PARAMS& parameters)
{
    const RM_STATUS status = passGates(port, RM_FEATURE_WAKEUP_PARAMS);
    return status != RM_STATUS_OK ? status : readLocked(port, DiagGetWakeupParams, parameters);
}

RM_STATUS _IntDiagGetLoopMap(HBA_NAME port, _RM_LOOPMAP& map)
{
    if (const RM_STATUS status = passGates(port, RM_FEATURE_LOOP_MAP))
        return status;
    map.NumEntries = 0;
    return readLocked(port, DiagGetLoopMap, map);
}

RM_STATUS _IntDiagBeacon(HBA_NAME port, RM_BEACON_STATE state)
{
    const RM_STATUS status = passGates(port, RM_FEATURE_BEACON);
    return status != RM_STATUS_OK ? status : DiagBeacon(port, state);
}

RM_STATUS _IntDiagBeaconState(HBA_NAME port, RM_BEACON_STATE& state)
{
    const RM_STATUS status = passGates(port, RM_FEATURE_BEACON);
    return status != RM_STATUS_OK ? status : DiagBeaconState(port, state);
}

} // namespace rized
