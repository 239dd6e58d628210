// Taking a JXI-3 board off line and back, and telling whether it has come up.
#include "access/board_state.h"

#include "access/mailbox.h"
#include "base/bytes.h"
#include "base/clock.h"
#include "platform/nqd.h"

#include <rized/status.h>

namespace rized {
namespace {

constexpr int kStatusPolls = 500;

constexpr uint32_t kPostStatusAddress = 164;
// This self-test error has two causes, which byte 2 of the status word tells apart.
constexpr uint8_t kPostTwoCauses = '2';
constexpr uint8_t kPostSecondCause = 2;
constexpr uint8_t kPostFirstCauseCode = 7;
constexpr uint8_t kPostSecondCauseCode = 8;

struct RegisterWrite {
    uint32_t offset;
    uint32_t value;
};

constexpr std::array<RegisterWrite, 3> kPolledMode{{
    {NQD_REG_HOST_CONTROL, 0},
    {NQD_REG_HOST_ATTENTION, 0xFFFFFFFF},
    {NQD_REG_BUS_CONFIG, 0x0000FFFF},
}};

enum class Poll { Seen, GaveUp, ReadFailed };

Poll pollHostStatus(uint32_t board, uint32_t bit)
{
    for (int reads = 1;; ++reads) {
        uint32_t hostStatus = 0;
        if (ReadCtlReg(board, &hostStatus, NQD_REG_HOST_STATUS) != NQD_OK)
            return Poll::ReadFailed;
        if (reads == kStatusPolls)
            return Poll::GaveUp;
        if ((hostStatus & bit) != 0)
            return Poll::Seen;
    }
}

} // namespace

bool mailboxAndFirmwareReady(uint32_t board)
{
    constexpr uint32_t kReady = HS_MBRDY | HS_FFRDY;
    uint32_t hostStatus = 0;
    return ReadCtlReg(board, &hostStatus, NQD_REG_HOST_STATUS) == NQD_OK && (hostStatus & kReady) == kReady;
}

OfflineBoard::OfflineBoard(uint32_t board) : board_{board}
{
    SetBrdEnv(board_, DDI_OFFDI);
}

OfflineBoard::~OfflineBoard()
{
    setOnline(board_);
}

void Restart(uint32_t board)
{
    const OfflineBoard offline{board};
}

void InitializeJorunde(uint32_t board)
{
    SetBrdEnv(board, DDI_OFFDI);
    clock::sleepFor(2ms);
}

void AutomaticRestart(uint32_t board)
{
    SetBrdEnv(board, DDI_OFFDI);
    GetAdapterState(board);
}

RM_STATUS setOnline(uint32_t board)
{
    return SetBrdEnv(board, DDI_ONDI);
}

RM_STATUS SetPolledMode(uint32_t board)
{
    const OfflineBoard offline{board};
    for (const RegisterWrite& write : kPolledMode) {
        if (WriteCtlReg(board, &write.value, write.offset) != NQD_OK)
            return kRegisterWriteFailed;
    }
    return RM_STATUS_OK;
}

RM_STATUS GetAdapterState(uint32_t board)
{
    const Poll mailbox = pollHostStatus(board, HS_MBRDY);
    const Poll firmware = mailbox == Poll::Seen ? pollHostStatus(board, HS_FFRDY) : mailbox;
    if (firmware == Poll::ReadFailed)
        return kRegisterReadFailed;

    if (const RM_STATUS selfTest = CheckPostStatus(board); selfTest != RM_STATUS_OK)
        return selfTest;
    if (mailbox != Poll::Seen)
        return kAdapterNotReady;
    return firmware == Poll::Seen ? kAdapterReady : kAdapterTimedOut;
}

RM_STATUS CheckPostStatus(uint32_t board)
{
    uint32_t word = 0;
    if (ReadMem(board, &word, kPostStatusAddress, sizeof word) != NQD_OK)
        return kMemoryReadFailed;
    if (byteOfWord(word, 0) == 0)
        return RM_STATUS_OK;

    uint8_t code = byteOfWord(word, 3);
    if (code == kPostTwoCauses)
        code = byteOfWord(word, 2) == kPostSecondCause ? kPostSecondCauseCode : kPostFirstCauseCode;
    return kSelfTestFailed + code;
}

uint32_t MapVirtualToPhysical(uint64_t value)
{
    constexpr uint32_t kSegmentSize = 16;
    ByteReader pointer{bytesOf(value), ByteOrder::Host};
    const uint32_t offset = pointer.u16();
    return pointer.u16() * kSegmentSize + offset;
}

} // namespace rized
