// The wake-up block in flash, and the expansion ROM.
#include "access/wakeup_params.h"

#include "access/block_layout.h"
#include "access/flash_commands.h"
#include "frame/board_map.h"
#include "frame/log.h"
#include "platform/chips.h"

#include <bit>

namespace rized {
namespace {

using WakeupWords = std::array<uint32_t, sizeof(WakeupParms) / sizeof(uint32_t)>;
using Slot = ProgramId WakeupParms::*;

constexpr uint32_t kUpdateReplyBytes = 16;

// The block of MBX_LOAD_EXP_ROM.
constexpr size_t kRequestByte = 5;
constexpr size_t kProgressByte = 6;
constexpr size_t kContinuationWord = 2;
constexpr size_t kProgramWord = 4;

constexpr uint8_t EROM_RSP_ERASE_STARTED = 8;
constexpr uint8_t EROM_RSP_ERASE_COMPLETE = 9;
constexpr uint8_t EROM_RSP_COPY_DONE = 11;

struct RomRequest {
    uint8_t code;
    uint32_t replyBytes;
    const char* lineEnd;
};

constexpr RomRequest kStart{8, 32, ""};

/// A request that is repeated until the adapter answers the awaited progress.
struct RomPhase {
    RomRequest request;
    uint8_t awaited;
    const char* awaitedName;
};

constexpr auto kRomPhases = std::to_array<RomPhase>({
    {{9, 24, "\n"}, EROM_RSP_ERASE_COMPLETE, "EROM_RSP_ERASE_COMPLETE"},
    {{10, 32, "\n"}, EROM_RSP_COPY_DONE, "EROM_RSP_COPY_DONE"},
});

Slot slotOf(ProgramType type)
{
    switch (type) {
    case ProgramType::Functional:
        return &WakeupParms::init_prog_id;
    case ProgramType::BootBios:
        return &WakeupParms::boot_bios_wd;
    case ProgramType::Jxi1Overlay:
        return &WakeupParms::jxi1_prog_id;
    case ProgramType::Jxi2Overlay:
        return &WakeupParms::jxi2_prog_id;
    case ProgramType::Jxi3Overlay:
        return &WakeupParms::jxi3_prog_id;
    default:
        return nullptr;
    }
}

void traceOutcome(const char* caller, uint32_t board, RM_STATUS status, const MailboxCommand& reply, const char* end)
{
    traceLine(Log::Firmware, "[%s] IssueMboxWithRetry (Board %d): returnStat %d, mbxComand= 0x%x, mbxStatus=0x%x%s",
              caller, board, status, reply.command(), reply.status(), end);
}

void traceProgram(const char* label, ProgramId program)
{
    traceLine(Log::Firmware, "    %s [0]: 0x%x", label, program.word);
    traceLine(Log::Firmware, "    %s [1]: 0x%x", label, program.second);
}

/// A null `caller` writes no trace.
RM_STATUS writeBlock(uint32_t board, const WakeupParms& block, const char* caller)
{
    MailboxCommand request{MBX_UPDATE_CFG};
    request.setWord(block::kTypeWord, kUpdateWrite);
    request.setHalf(block::kLengthHalf, sizeof block);
    request.setHalf(block::kRegionHalf, kRegionWakeup);
    request.setWord(block::kCountWord, sizeof block);
    request.setWords(block::kDataWord, std::bit_cast<WakeupWords>(block));
    const RM_STATUS status = issueRecorded(board, request, kUpdateReplyBytes);
    if (caller == nullptr)
        return status;

    trace(Log::Firmware, "\n");
    traceOutcome(caller, board, status, request, "");
    traceProgram("boot_bios_wd", block.boot_bios_wd);
    traceProgram("jxi1_prog_id", block.jxi1_prog_id);
    traceProgram("jxi2_prog_id", block.jxi2_prog_id);
    traceProgram("jxi3_prog_id", block.jxi3_prog_id);
    traceProgram("jxi4_prog_id", block.jxi4_prog_id);
    traceProgram("EROM_prog_wd", block.EROM_prog_wd);
    return status;
}

/// `reply` holds the answer to the request before, whose continuation word the adapter wants back.
RM_STATUS sendRomRequest(uint32_t board, ProgramId program, const RomRequest& request, MailboxCommand& reply)
{
    const uint32_t continuation = reply.word(kContinuationWord);
    reply = MailboxCommand{MBX_LOAD_EXP_ROM};
    reply.setByte(kRequestByte, request.code);
    reply.setWord(kContinuationWord, continuation);
    reply.setWords(kProgramWord, std::array{program.word, program.second});

    const RM_STATUS status = issueRecorded(board, reply, request.replyBytes);
    traceOutcome("processLoadExpRom", board, status, reply, request.lineEnd);
    traceProgram("EROM_prog_id", {reply.word(kProgramWord), reply.word(kProgramWord + 1)});
    return status;
}

} // namespace

bool setWakeupSlot(WakeupParms& block, ProgramId program)
{
    const Slot slot = slotOf(program.type());
    if (slot != nullptr)
        block.*slot = program;
    return slot != nullptr;
}

bool setWakeupSlots(WakeupParms& block, std::span<const ProgramId> programs)
{
    bool any = false;
    for (const ProgramId program : programs)
        any |= setWakeupSlot(block, program);
    return any;
}

bool namesProgram(const WakeupParms& block, ProgramId program)
{
    const Slot slot = slotOf(program.type());
    return slot != nullptr && (block.*slot).word == program.word;
}

RM_STATUS ReadWakeupParms(uint32_t board, WakeupParms& block)
{
    WakeupWords words{};
    uint32_t length = 0;
    const RM_STATUS status = DumpConfigurationData(board, writableBytesOf(words), kRegionWakeup, 0, length);
    if (status == RM_STATUS_OK)
        block = std::bit_cast<WakeupParms>(words);
    return status;
}

uint32_t IsWakeupImage(uint32_t board, ProgramId program)
{
    WakeupParms block;
    if (const RM_STATUS status = ReadWakeupParms(board, block); status != RM_STATUS_OK)
        return status;
    return namesProgram(block, program) ? 1 : 0;
}

RM_STATUS UpdateAbsWakeupParms(uint32_t board, const WakeupParms& block)
{
    return writeBlock(board, block, __func__);
}

RM_STATUS UpdateWakeupParms(uint32_t board, ProgramId program)
{
    WakeupParms block;
    if (const RM_STATUS status = ReadWakeupParms(board, block); status != RM_STATUS_OK)
        return status;
    if (!setWakeupSlot(block, program))
        return kNoWakeupSlot;

    RM_STATUS romStatus = RM_STATUS_OK;
    if (program.type() == ProgramType::BootBios && usesExpansionRomLayout(AdapterFamily(static_cast<int>(board)))) {
        block.EROM_prog_wd = program;
        romStatus = processLoadExpRom(board, block, WakeupWrite::Always);
    }
    const RM_STATUS status = writeBlock(board, block, __func__);
    return status != RM_STATUS_OK ? status : romStatus;
}

RM_STATUS DisableBootBios(uint32_t board)
{
    WakeupParms block;
    if (const RM_STATUS status = ReadWakeupParms(board, block); status != RM_STATUS_OK)
        return status;
    block.boot_bios_wd = {};
    return writeBlock(board, block, nullptr);
}

RM_STATUS processLoadExpRom(uint32_t board, const WakeupParms& block, WakeupWrite write)
{
    MailboxCommand reply;
    if (const RM_STATUS status = sendRomRequest(board, block.EROM_prog_wd, kStart, reply); status != RM_STATUS_OK)
        return status;
    if (reply.byte(kProgressByte) == EROM_RSP_COPY_DONE) {
        trace(Log::Firmware, "[processLoadExpRom] progress == EROM_RSP_COPY_DONE\n");
        return UpdateAbsWakeupParms(board, block);
    }
    if (reply.byte(kProgressByte) != EROM_RSP_ERASE_STARTED) {
        trace(Log::Firmware, "progress != EROM_RSP_ERASE_STARTED\n");
        return kUnexpectedProgress;
    }

    // The number of steps depends on the flash part, and giving up would leave the ROM half written: no limit.
    for (const RomPhase& phase : kRomPhases) {
        while (reply.byte(kProgressByte) != phase.awaited) {
            trace(Log::Firmware, "progress != %s\n", phase.awaitedName);
            const RM_STATUS status = sendRomRequest(board, block.EROM_prog_wd, phase.request, reply);
            if (status != RM_STATUS_OK)
                return status;
        }
    }
    return write == WakeupWrite::Always ? UpdateAbsWakeupParms(board, block) : RM_STATUS_OK;
}

} // namespace rized
