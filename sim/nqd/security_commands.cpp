// The download key of a board that takes only signed firmware. A board without the field "security" lacks the commands.
//
// "key" is the id of the key that it holds. "successors" gives, for each id, the only key that can replace it: its
// "id", and its "secret" as the two key words and the wrapped key in hexadecimal. "restarts" says whether the board is
// ready again by itself after it was zeroized.
#include "core/boards.h"
#include "core/encoding.h"
#include "model/adapter_memory.h"
#include "nqd/commands.h"

namespace sim {
namespace {

enum SubCommand : uint32_t { kZeroize = 5, kGetKeyId = 12, kSetKey = 13 };

constexpr uint32_t kKeyFormat = 0x00010220;
constexpr uint32_t kKeyWords = 2;
constexpr uint32_t kWrappedKeySize = 40;
constexpr uint32_t kLongestId = 64;

uint16_t getKeyId(const Mailbox& mailbox, const Json& security)
{
    const std::string id = security.value("key", "").substr(0, kLongestId);
    mailbox.words[2] = static_cast<uint32_t>(id.size());
    putBytes(mailbox.bytesFrom(3), 0, Bytes(id.begin(), id.end()));
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t setKey(const Mailbox& mailbox, Json& security)
{
    const uint32_t idLength = mailbox.bits(3, 31, 16);
    if (mailbox.words[2] != kKeyFormat || idLength > kLongestId || mailbox.bits(3, 15, 8) != kKeyWords ||
        mailbox.bits(3, 7, 0) != kWrappedKeySize)
        return MAILBOX_STATUS_FAILURE;

    const auto idBytes = mailbox.bytesFrom(16).first(idLength);
    const std::string id(idBytes.begin(), idBytes.end());
    const std::string secret =
        toHex(bytesOf(Words{mailbox.words[5], mailbox.words[4]})) + toHex(mailbox.bytesFrom(6).first(kWrappedKeySize));

    const Json successor = security.value("successors", Json::object()).value(security.value("key", ""), Json());
    if (successor != Json{{"id", id}, {"secret", secret}})
        return MAILBOX_STATUS_FAILURE;
    security["key"] = id;
    return MAILBOX_STATUS_SUCCESS;
}

} // namespace

uint16_t securityCommand(const Mailbox& mailbox)
{
    if (!board(mailbox.board).value("security", Json()).is_object())
        return MAILBOX_STATUS_NO_SECURITY;

    Json& self = editBoard(mailbox.board);
    Json& security = self["security"];
    switch (mailbox.bits(1, 31, 24)) {
    case kZeroize:
        self["ready"] = security.value("restarts", false);
        return MAILBOX_STATUS_SUCCESS;
    case kGetKeyId:
        return getKeyId(mailbox, security);
    case kSetKey:
        return setKey(mailbox, security);
    default:
        return MAILBOX_STATUS_NO_SECURITY;
    }
}

} // namespace sim
