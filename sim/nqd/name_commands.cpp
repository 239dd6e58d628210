// Mailbox commands for the port's names.
#include "core/boards.h"
#include "core/encoding.h"
#include "model/adapter_memory.h"
#include "model/board_state.h"
#include "model/port_names.h"
#include "model/regions.h"
#include "nqd/commands.h"
#include "platform/nqd.h"

namespace sim {
namespace {

// A JXI-4 block carries each 4-byte group of the two names reversed. The same move serves both directions.
Bytes transcribe(const Mailbox& mailbox, std::span<const uint8_t> from)
{
    Bytes parameters(from.begin(), from.begin() + kNvParametersSize);
    if (mailbox.isJxi4Block)
        putBytes(parameters, 0, withGroupsReversed({from.begin(), from.begin() + kBothNamesSize}));
    return parameters;
}

Bytes parametersOf(const Mailbox& mailbox)
{
    return transcribe(mailbox, mailbox.bytesFrom(Mailbox::kDataWord));
}

} // namespace

uint16_t readNvParameters(const Mailbox& mailbox)
{
    const auto parameters = writtenParameters(mailbox.board);
    if (!parameters)
        return MAILBOX_STATUS_NOT_INITIALIZED;
    putBytes(mailbox.bytesFrom(Mailbox::kDataWord), 0, transcribe(mailbox, *parameters));
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t writeNvParameters(const Mailbox& mailbox)
{
    if (regionIsMissing(mailbox.board, kNvParametersRegion))
        return MAILBOX_STATUS_NOT_INITIALIZED;
    setRegion(mailbox.board, kNvParametersRegion, parametersOf(mailbox));
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t writeVolatileParameters(const Mailbox& mailbox)
{
    if (board(mailbox.board).at("volatileSupport") == false)
        return MAILBOX_STATUS_UNKNOWN_COMMAND;
    if (!mailbox.isJxi4Block && boardState(mailbox.board) != DDI_INITFFDI)
        return MAILBOX_STATUS_FAILURE;
    setVolatileParameters(mailbox.board, parametersOf(mailbox));
    return MAILBOX_STATUS_SUCCESS;
}

// The same request reads the address while the board is on line and writes it while it is off line.
uint16_t accessUla(const Mailbox& mailbox)
{
    if (mailbox.words[1] != kUlaGuard)
        return MAILBOX_STATUS_FAILURE;
    if (boardState(mailbox.board) == DDI_OFFDI)
        editBoard(mailbox.board)["ula"] = toHex(bytesOf(mailbox.words.subspan(2, 2)));

    const Json& self = board(mailbox.board);
    const Words address = wordsOf(fromHex(self.value("ula", self.at("factoryWwpn").get<std::string>())));
    mailbox.words[2] = address[0];
    mailbox.words[3] = address[1];
    return MAILBOX_STATUS_SUCCESS;
}

} // namespace sim
