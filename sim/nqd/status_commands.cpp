// Mailbox commands that tell how the adapter is doing, and those that run its link.
#include "core/boards.h"
#include "core/encoding.h"
#include "model/board_state.h"
#include "model/fabric.h"
#include "model/load_lists.h"
#include "model/product_data.h"
#include "nqd/commands.h"
#include "platform/device_ids.h"
#include "platform/nqd.h"

#include <algorithm>

namespace sim {
namespace {

constexpr uint32_t kJxi2Overlay = 7;
constexpr uint32_t kJxi3Overlay = 11;

uint32_t wordOf(const Json& value)
{
    return static_cast<uint32_t>(numberOf(value));
}

void putJxi3Revisions(const Mailbox& mailbox, const Json& self)
{
    constexpr uint32_t kEncodedRevisions = 1U << 30;
    constexpr uint32_t kJxi3Answer = 1U << 26;

    const bool tellsJxi3 = mailbox.bit(1, 27) && self.at("jxiLevel") >= 3;
    const uint32_t overlay = tellsJxi3 ? kJxi3Overlay : kJxi2Overlay;
    const Words wakeup = wakeupParameters(mailbox.board);
    const auto revisionOf = [&](uint32_t type) { return wakeup[*wakeupSlot(type)]; };

    mailbox.words[1] = kEncodedRevisions | (tellsJxi3 ? kJxi3Answer : 0);
    mailbox.words[4] = overlay << 24;
    mailbox.words[7] = readWord(mailbox.board, kKernelVersionAddress);
    mailbox.words[8] = revisionOf(2);
    mailbox.words[13] = revisionOf(6);
    mailbox.words[18] = revisionOf(overlay);
}

void putJxi4Revisions(const Mailbox& mailbox, const Json& self)
{
    size_t word = 8;
    for (const Json& part : self.at("firmwareParts")) {
        std::string name = part.at("name");
        name.resize(16);
        mailbox.words[word] = wordOf(part.at("revision"));
        putBytes(mailbox.bytesFrom(word + 1), 0, withGroupsReversed({name.begin(), name.end()}));
        word += 5;
    }
}

uint32_t counter(const Mailbox& mailbox, const char* name)
{
    return wordOf(board(mailbox.board).at("counters").at(name));
}

uint16_t setLink(const Mailbox& mailbox, bool up)
{
    Json& link = editBoard(mailbox.board)["link"];
    link["up"] = up;
    link["events"] = wordOf(link.at("events")) + 1;
    return MAILBOX_STATUS_SUCCESS;
}

} // namespace

uint16_t readRevision(const Mailbox& mailbox)
{
    // Early chips, marked "earlyChip", have a small revision number in word 2 and their JEDEC id in word 3.
    const Json& self = board(mailbox.board);
    const uint32_t jedecWord = 0x10000000 | wordOf(self.at("jedec")) << 12 | 0x0AB;
    const bool early =
        self.value("earlyChip", false) || wordOf(self.at("pci").at("device")) == kOldRevisionLayoutDevice;
    mailbox.words[2] = early ? 2 : jedecWord;
    mailbox.words[3] = early ? jedecWord : 0;

    if (isJxi4(mailbox.board))
        putJxi4Revisions(mailbox, self);
    else
        putJxi3Revisions(mailbox, self);
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t readCounters(const Mailbox& mailbox)
{
    const bool clear = mailbox.bit(1, 0);
    mailbox.words[2] = counter(mailbox, "activeExchanges") << 16 | counter(mailbox, "activeLogins");

    size_t word = 7;
    for (const char* name : {"sentSequences", "receivedSequences", "originatedExchanges", "respondedExchanges",
                             "portBusyFrames", "fabricBusyFrames"}) {
        mailbox.words[word++] = counter(mailbox, name);
        if (clear)
            editBoard(mailbox.board)["counters"][name] = 0;
    }
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t readLinkErrors(const Mailbox& mailbox)
{
    mailbox.words[8] = counter(mailbox, "sequenceTimeouts");
    mailbox.words[9] = counter(mailbox, "bufferOverruns");
    mailbox.words[10] = counter(mailbox, "arbitrationTimeouts");
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t readTopology(const Mailbox& mailbox)
{
    constexpr uint32_t kFecOn = 0x400;

    if (!mailbox.isJxi4Block)
        return MAILBOX_STATUS_UNKNOWN_COMMAND;
    const Json& link = board(mailbox.board).at("link");
    mailbox.words[1] = wordOf(link.at("events"));
    mailbox.words[2] = (link.at("fec") == true ? kFecOn : 0) | (linkIsUp(mailbox.board) ? 1 : 2);
    return MAILBOX_STATUS_SUCCESS;
}

// The library hands these replies on without reading them, so each word just tells the command and its own place.
uint16_t readConfiguration(const Mailbox& mailbox)
{
    for (uint32_t word = 1; word < 16; ++word)
        mailbox.words[word] = mailbox.command() << 24 | word;
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t readFruVpd(const Mailbox& mailbox)
{
    const Bytes eeprom = fruEeprom(board(mailbox.board));
    const std::span<uint8_t> room = mailbox.bytesFrom(3);
    const size_t length = mailbox.words[1];
    const size_t offset = mailbox.words[2];
    if (length > room.size() || offset + length > eeprom.size())
        return MAILBOX_STATUS_FAILURE;

    putBytes(room, 0, std::span{eeprom}.subspan(offset, length));
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t initLink(const Mailbox& mailbox)
{
    return setLink(mailbox, true);
}

uint16_t downLink(const Mailbox& mailbox)
{
    return setLink(mailbox, false);
}

// For settings that nothing can read back; the journal shows them.
uint16_t acknowledge(const Mailbox&)
{
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t restart(const Mailbox& mailbox)
{
    return boardState(mailbox.board) == DDI_INITFFDI ? MAILBOX_STATUS_SUCCESS : MAILBOX_STATUS_FAILURE;
}

} // namespace sim
