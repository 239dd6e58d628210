// The four calls that carry a mailbox, and the table of commands behind them.
//
// The journal has, for each: "board", "command", "words" (the request without its last zeros), the call's own numbers,
// and for JXI_CONFIG the "opcode". A fault fails the command with the reply's "mailboxStatus", and the reply's "words",
// as in {"4": 300}, are laid over the block. A fault with status 0 lets the command run first, so the adapter can lie.
#include "core/encoding.h"
#include "model/board_state.h"
#include "nqd/board_call.h"
#include "nqd/commands.h"
#include "nqd/jxi_config.h"

#include <algorithm>

namespace sim {
namespace {

constexpr size_t kBlockWords = 64;

struct Command {
    uint8_t code;
    MailboxHandler handler;
};

constexpr Command kCommands[] = {
    {MBX_LOAD_FLASH, loadFlash},
    {MBX_READ_NV, readNvParameters},
    {MBX_WRITE_NV, writeNvParameters},
    {MBX_INIT_LINK, initLink},
    {MBX_DOWN_LINK, downLink},
    {MBX_CONFIG_LINK, acknowledge},
    {MBX_PART_JXIM, readConfiguration},
    {MBX_CONFIG_RING, acknowledge},
    {MBX_RESET_RING, acknowledge},
    {MBX_READ_CONFIG, readConfiguration},
    {MBX_READ_RCONFIG, readConfiguration},
    {MBX_READ_STATUS, readCounters},
    {MBX_READ_XRI, readConfiguration},
    {MBX_READ_REV, readRevision},
    {MBX_READ_LINK_STATUS, readLinkErrors},
    {MBX_DUMP, dump},
    {MBX_RESTART, restart},
    {MBX_UPDATE_CFG, updateRegion},
    {MBX_DOWNLOAD, downloadProgram},
    {MBX_DELETE_LOAD_ENTRY, deleteLoadEntry},
    {MBX_BEACON, accessBeacon},
    {MBX_WRITE_VOLATILE, writeVolatileParameters},
    {MBX_READ_FRU_VPD, readFruVpd},
    {MBX_READ_EVENT_LOG_STATUS, readEventLogStatus},
    {MBX_READ_EVENT_LOG, readEventLog},
    {MBX_LOAD_AREA, loadArea},
    {MBX_PCI_LOOPBACK, copyAcrossTheBus},
    {MBX_READ_TOPOLOGY, readTopology},
    {MBX_ULA, accessUla},
    {MBX_JXI_CONFIG, jxiConfig},
    {MBX_LOAD_EXP_ROM, loadExpansionRom},
    {MBX_SECURITY, securityCommand},
};

uint16_t execute(const Mailbox& mailbox)
{
    // The driver remembers the revision, so a board that heat has stopped can still be identified.
    if (isOverheated(mailbox.board) && mailbox.command() != MBX_READ_REV)
        return MAILBOX_STATUS_OVERHEAT;

    const auto* row = std::ranges::find(kCommands, mailbox.command(), &Command::code);
    return row == std::end(kCommands) ? MAILBOX_STATUS_UNKNOWN_COMMAND : row->handler(mailbox);
}

void setStatus(const Mailbox& mailbox, uint64_t status)
{
    mailbox.words[0] = static_cast<uint32_t>(status) << 16 | mailbox.bits(0, 15, 0);
}

uint32_t run(const Mailbox& mailbox)
{
    if (mailbox.isJxi4Block && !isJxi4(mailbox.board))
        return NQD_ERROR;

    const uint16_t status = execute(mailbox);
    setStatus(mailbox, status);
    if (status == MAILBOX_STATUS_SUCCESS)
        return NQD_OK;
    return status == MAILBOX_STATUS_OVERHEAT ? NQD_OVER_TEMPERATURE : NQD_MBOX_ERROR;
}

void applyReply(const Mailbox& mailbox, const Json& reply, uint16_t usualStatus)
{
    setStatus(mailbox, numberOf(reply.value("mailboxStatus", Json(usualStatus))));
    const Json words = reply.value("words", Json::object());
    for (const auto& word : words.items())
        mailbox.words[numberOf(word.key())] = static_cast<uint32_t>(numberOf(word.value()));
}

Json describe(const Mailbox& mailbox, Json details)
{
    auto request = mailbox.words.first(kBlockWords);
    while (!request.empty() && request.back() == 0)
        request = request.first(request.size() - 1);

    details["command"] = mailbox.command();
    details["words"] = std::vector<uint32_t>(request.begin(), request.end());
    if (const auto payload = jxiConfigPayload(mailbox); !payload.empty())
        details["opcode"] = bitsOf(payload[0], 7, 0);
    return details;
}

uint32_t issue(const char* name, const Mailbox& mailbox, Json details)
{
    const BoardCall call{name, mailbox.board, describe(mailbox, std::move(details))};
    if (!call.boardExists())
        return call.status();
    if (!call.failed())
        return run(mailbox);

    const uint32_t status = call.status(NQD_MBOX_ERROR);
    if (status == NQD_OK)
        run(mailbox);
    applyReply(mailbox, call.reply(), status == NQD_OK ? MAILBOX_STATUS_SUCCESS : MAILBOX_STATUS_FAILURE);
    return status;
}

} // namespace
} // namespace sim

using namespace sim;

uint32_t IssueMbox(uint32_t board, uint32_t* block, uint32_t requestSize, uint32_t replySize)
{
    return issue("IssueMbox", {board, {block, kBlockWords}}, {{"requestSize", requestSize}, {"replySize", replySize}});
}

uint32_t NQD_IssueMboxWithRetry(uint32_t board, uint32_t* block, uint32_t requestSize, uint32_t replySize,
                                uint32_t retries, uint32_t timeout)
{
    return issue("NQD_IssueMboxWithRetry", {board, {block, kBlockWords}},
                 {{"requestSize", requestSize}, {"replySize", replySize}, {"retries", retries}, {"timeout", timeout}});
}

uint32_t NQD_IssueMboxWithRetryV2(uint32_t board, uint32_t* block, uint32_t words, uint32_t retries, uint32_t timeout)
{
    if (words < kBlockWords)
        return NQD_ERROR;
    return issue("NQD_IssueMboxWithRetryV2", {.board = board, .words = {block, words}, .isJxi4Block = true},
                 {{"length", words}, {"retries", retries}, {"timeout", timeout}});
}

uint32_t NQD_IssueMboxWithRetryEx(uint32_t board, uint32_t* block, void* extension, uint8_t dataWord, uint32_t inWords,
                                  uint32_t outWords, uint32_t retries, uint32_t timeout)
{
    return issue("NQD_IssueMboxWithRetryEx",
                 {board, {block, kBlockWords}, {static_cast<uint8_t*>(extension), NQD_EXTENSION_SIZE}},
                 {{"dataWord", dataWord},
                  {"inWords", inWords},
                  {"outWords", outWords},
                  {"retries", retries},
                  {"timeout", timeout}});
}
