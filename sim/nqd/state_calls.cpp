// The calls for a board's state, registers and memory.
#include "core/encoding.h"
#include "model/adapter_memory.h"
#include "model/board_state.h"
#include "model/object_store.h"
#include "nqd/board_call.h"

#include <algorithm>

using namespace sim;

namespace {

// A counting pattern, long enough to take several reads.
void writeFirmwareDump(uint32_t number)
{
    Bytes dump(4096);
    for (size_t at = 0; at < dump.size(); ++at)
        dump[at] = static_cast<uint8_t>(at % 251);
    setObject(number, kFirmwareDumpObject, dump);
}

} // namespace

uint32_t SetBrdEnv(uint32_t number, uint32_t state)
{
    const BoardCall call{"SetBrdEnv", number, {{"state", state}}};
    if (call.failed())
        return call.status();
    if (state != DDI_ONDI && state != DDI_OFFDI)
        return NQD_ERROR;

    // The firmware starts afresh whenever the board comes back on line.
    if (state == DDI_ONDI && boardState(number) != DDI_ONDI)
        resetBoard(number);
    setBoardState(number, state);
    return NQD_OK;
}

// A fault that names no status leaves the board as it is, and says so.
uint32_t NQD_SetDumpEnv(uint32_t number, uint32_t state)
{
    const BoardCall call{"NQD_SetDumpEnv", number, {{"state", state}}};
    if (call.failed())
        return call.status(call.boardExists() ? boardState(number) : 0);

    if (state == DDI_FFS_DUMP && isJxi4(number)) {
        writeFirmwareDump(number);
        return DDI_FFS_DUMP;
    }
    // A warm start is only reached from off line.
    if (state == DDI_ONDI || state == DDI_OFFDI || (state == DDI_INITFFDI && boardState(number) == DDI_OFFDI))
        setBoardState(number, state);
    return boardState(number);
}

uint32_t NQD_ResetAdapter(uint32_t number, uint32_t type)
{
    const BoardCall call{"NQD_ResetAdapter", number, {{"type", type}}};
    if (call.failed())
        return call.status();
    if (type != NQD_RESET_PORT && type != NQD_RESET_FIRMWARE)
        return NQD_ERROR;
    if (isOverheated(number))
        return NQD_OVER_TEMPERATURE;

    resetBoard(number);
    return NQD_OK;
}

// The board's field "hostStatus" replaces what its field "ready" makes of the status register.
uint32_t ReadCtlReg(uint32_t number, uint32_t* value, uint32_t offset)
{
    const BoardCall call{"ReadCtlReg", number, {{"offset", offset}}};
    if (call.failed())
        return call.status();

    const Json& self = board(number);
    const uint32_t status = self.value("hostStatus", self.at("ready") == true ? HS_MBRDY | HS_FFRDY : 0);
    *value = offset == NQD_REG_HOST_STATUS ? status : 0;
    return NQD_OK;
}

// The registers that can be written only steer interrupts, which the model has none of; the journal shows the values.
uint32_t WriteCtlReg(uint32_t number, const uint32_t* value, uint32_t offset)
{
    const BoardCall call{"WriteCtlReg", number, {{"offset", offset}, {"value", *value}}};
    if (call.failed())
        return call.status();
    return boardState(number) == DDI_ONDI ? NQD_ERROR : NQD_OK;
}

uint32_t ReadMem(uint32_t number, uint32_t* buffer, uint32_t address, uint32_t length)
{
    const BoardCall call{"ReadMem", number, {{"address", address}, {"length", length}}};
    if (call.failed())
        return call.status();
    if (address % 4 != 0 || length % 4 != 0)
        return NQD_ERROR;

    std::ranges::copy(readWords(number, address, length / 4), buffer);
    return NQD_OK;
}
