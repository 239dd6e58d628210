// The JXI_CONFIG envelope, and the table of the requests that it can carry.
#include "nqd/jxi_config.h"

#include "nqd/commands.h"

#include <algorithm>

namespace sim {
namespace {

constexpr size_t kMailboxWords = 64;
constexpr size_t kEmbeddedPayloadWord = 6;
constexpr size_t kHeaderWords = 4;

struct ConfigCommand {
    uint8_t subsystem;
    uint8_t opcode;
    ConfigAnswer (*handler)(const ConfigRequest&);
    size_t dataSize = 0; // the room that its answer needs, where an embedded payload has too little
};

constexpr ConfigCommand kConfigCommands[] = {
    {JXI_SUBSYSTEM_COMMON, COMMON_GET_FW_VERSION, getFirmwareVersion},
    {JXI_SUBSYSTEM_COMMON, COMMON_GET_PORT_NUMBER, getPortNumber},
    {JXI_SUBSYSTEM_COMMON, COMMON_GET_BOOT_CONFIG, getBootConfig},
    {JXI_SUBSYSTEM_COMMON, COMMON_SET_BOOT_CONFIG, setBootConfig},
    {JXI_SUBSYSTEM_COMMON, COMMON_SET_BEACON, setBeacon},
    {JXI_SUBSYSTEM_COMMON, COMMON_GET_BEACON, getBeacon},
    {JXI_SUBSYSTEM_COMMON, COMMON_GET_PORT_NAME, getPortNames},
    {JXI_SUBSYSTEM_COMMON, COMMON_GET_VPD_DATA, getVpd, 1024},
    {JXI_SUBSYSTEM_COMMON, COMMON_GET_PHY_CONFIG, getPhyConfig},
    {JXI_SUBSYSTEM_COMMON, COMMON_GET_CNTL_ADDL_ATTRIBUTES, getBootVersions, 604},
    {JXI_SUBSYSTEM_COMMON, COMMON_READ_OBJECT, readObjectPiece},
    {JXI_SUBSYSTEM_COMMON, COMMON_WRITE_OBJECT, writeObjectPiece},
    {JXI_SUBSYSTEM_COMMON, COMMON_READ_OBJECT_LIST, readObjectList},
    {JXI_SUBSYSTEM_COMMON, COMMON_DELETE_OBJECT, deleteObject},
    {JXI_SUBSYSTEM_COMMON, COMMON_SET_FEATURES, setFeatures},
    {JXI_SUBSYSTEM_VENDOR, VENDOR_READ_FRU_EEPROM, readFruEeprom},
};

bool isEmbedded(const Mailbox& mailbox)
{
    return mailbox.bit(1, 0);
}

ConfigAnswer execute(uint32_t firstHeaderWord, const ConfigRequest& request)
{
    for (const ConfigCommand& row : kConfigCommands) {
        if (row.subsystem == bitsOf(firstHeaderWord, 15, 8) && row.opcode == bitsOf(firstHeaderWord, 7, 0))
            return request.data.size_bytes() < row.dataSize ? kIllegalField : row.handler(request);
    }
    return {.status = JXI_STATUS_ILLEGAL_REQUEST};
}

} // namespace

std::string ConfigRequest::text(size_t word, size_t wordCount) const
{
    std::string value;
    for (const uint32_t packed : data.subspan(word, wordCount)) {
        for (unsigned shift = 0; shift < 32; shift += 8)
            value += static_cast<char>(packed >> shift);
    }
    return value.substr(0, value.find('\0'));
}

// A text that fills its field goes without a terminator.
void ConfigRequest::putText(size_t word, size_t wordCount, std::string_view value) const
{
    const auto field = data.subspan(word, wordCount);
    std::ranges::fill(field, 0);
    for (size_t at = 0; at < std::min(value.size(), field.size_bytes()); ++at)
        field[at / 4] |= uint32_t{static_cast<uint8_t>(value[at])} << 8 * (at % 4);
}

std::span<uint32_t> jxiConfigPayload(const Mailbox& mailbox)
{
    if (mailbox.command() != MBX_JXI_CONFIG || !mailbox.isJxi4Block)
        return {};

    const auto embedded = mailbox.words.subspan(kEmbeddedPayloadWord, kMailboxWords - kEmbeddedPayloadWord);
    const auto payload = isEmbedded(mailbox) ? embedded : mailbox.words.subspan(kMailboxWords);
    const bool described = isEmbedded(mailbox)
                               ? mailbox.bits(1, 7, 3) == 0
                               : mailbox.bits(1, 7, 3) == 1 && mailbox.bits(8, 23, 0) == mailbox.words[2];
    if (!described || mailbox.words[2] != payload.size_bytes() || payload.size() < embedded.size())
        return {};
    return payload;
}

uint16_t jxiConfig(const Mailbox& mailbox)
{
    const auto payload = jxiConfigPayload(mailbox);
    if (payload.empty())
        return MAILBOX_STATUS_FAILURE;

    const ConfigRequest request{
        .board = mailbox.board,
        .version = bitsOf(payload[3], 7, 0),
        .requestLength = payload[2],
        .data = payload.subspan(kHeaderWords),
        .hostBuffer = isEmbedded(mailbox) ? mailbox.bytesFrom(kMailboxWords) : std::span<uint8_t>{},
    };
    const ConfigAnswer answer = execute(payload[0], request);
    payload[1] = answer.status | answer.additionalStatus << 8;
    payload[2] = payload[3] = static_cast<uint32_t>(answer.length);
    return MAILBOX_STATUS_SUCCESS;
}

} // namespace sim
