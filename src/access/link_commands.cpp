// The JXI-3 commands for the link, the rings and the memory partition.
#include "access/link_commands.h"

#include "access/mailbox.h"

#include <functional>

namespace rized {
namespace {

/// A command without an answer, and the bits that it takes from each of the caller's words.
template <size_t Words>
struct Setting {
    uint8_t command;
    uint32_t replyBytes;
    std::array<uint32_t, Words> taken;
};

constexpr uint32_t kAll = UINT32_MAX;

constexpr Setting<2> kInitLink{MBX_INIT_LINK, 12, {0, 0x000000FF}};
constexpr Setting<0> kDownLink{MBX_DOWN_LINK, 8, {}};
constexpr Setting<8> kConfigLink{MBX_CONFIG_LINK, 44, {0, kAll, 0, kAll, kAll, kAll, kAll, kAll}};
constexpr Setting<2> kConfigRing{MBX_CONFIG_RING, 36, {0x03FFFF0F, kAll}};
constexpr Setting<0> kResetRing{MBX_RESET_RING, 8, {}};

template <size_t Words>
RM_STATUS sendSetting(uint32_t board, const Setting<Words>& setting, const std::array<uint32_t, Words>& params = {})
{
    MailboxCommand request{setting.command};
    std::ranges::transform(params, setting.taken, request.words(1, Words).begin(), std::bit_and{});
    return issueRecorded(board, request, setting.replyBytes);
}

} // namespace

RM_STATUS InitLink(uint32_t board, const std::array<uint32_t, 2>& params)
{
    return sendSetting(board, kInitLink, params);
}

RM_STATUS DownLink(uint32_t board)
{
    return sendSetting(board, kDownLink);
}

RM_STATUS ConfigLink(uint32_t board, const std::array<uint32_t, 8>& params)
{
    return sendSetting(board, kConfigLink, params);
}

RM_STATUS ConfigRing(uint32_t board, const std::array<uint32_t, 2>& ring)
{
    return sendSetting(board, kConfigRing, ring);
}

RM_STATUS ResetRing(uint32_t board)
{
    return sendSetting(board, kResetRing);
}

RM_STATUS PartJxim(uint32_t board, std::array<uint32_t, 10>& partition)
{
    return issueForWords(board, MailboxCommand{MBX_PART_JXIM}, partition);
}

RM_STATUS ReadConfig(uint32_t board, std::array<uint32_t, 11>& config)
{
    return issueForWords(board, MailboxCommand{MBX_READ_CONFIG}, config);
}

RM_STATUS ReadRconfig(uint32_t board, std::array<uint32_t, 12>& config)
{
    return issueForWords(board, MailboxCommand{MBX_READ_RCONFIG}, config);
}

RM_STATUS ReadXri(uint32_t board, std::array<uint32_t, 8>& exchange)
{
    return issueForWords(board, MailboxCommand{MBX_READ_XRI}, exchange);
}

} // namespace rized
