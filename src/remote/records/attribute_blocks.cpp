// Turning an attribute block into the other byte order.
#include "base/bytes.h"
#include "remote/code_set.h"

#include <rized/attribute_ids.h>
#include <rized/remote_records.h>

namespace rized {
namespace {

constexpr AttrId kUnusedServerNumber = 0x107; // only peers send it

// Peers hold the same lists. They lack some numeric attributes, which therefore travel in the sender's order.
// clang-format off
const CodeSet kFourByteValues{
    RM_ATTR_SERVER_OS_CODE, kUnusedServerNumber, RM_ATTR_SERVER_PORT_COUNT, RM_ATTR_VENDOR_ID,
    RM_ATTR_NUMBER_OF_PORTS, RM_ATTR_DEVICE_ID, RM_ATTR_ADAPTER_FAMILY, RM_ATTR_BOOT_STATE, RM_ATTR_DIAG_VERSION,
    RM_ATTR_JXI_LEVEL, RM_ATTR_TEMPERATURE, RM_ATTR_ADAPTER_BLOCK_MARK,
    {RM_ATTR_TARGET_MODE, RM_ATTR_FIRMWARE_STATUS}, RM_ATTR_VNTAG_STATE, RM_ATTR_PHY_TYPE,
    {RM_ATTR_PORT_FC_ID, RM_ATTR_CLASSES_OF_SERVICE}, {RM_ATTR_SUPPORTED_SPEED, RM_ATTR_MAX_FRAME_SIZE},
    RM_ATTR_DISCOVERED_PORTS, {RM_ATTR_MAX_MTU, RM_ATTR_DEFAULT_EXTENDED_TIMEOUT},
    {RM_ATTR_PORT_PROTOCOL, RM_ATTR_PHYSICAL_PORT_STATE}, RM_ATTR_MTU, RM_ATTR_PFC_THROTTLE,
    {RM_ATTR_PHY_TEMPERATURE, RM_ATTR_PAIR_D_SNR}, {RM_ATTR_PAIR_A_MSE, RM_ATTR_PAIR_D_MSE}, RM_ATTR_NVP,
    {RM_ATTR_SPEED_MODE, RM_ATTR_INTERFACE_TYPE}, RM_ATTR_PHY_LINK_DOWN_REASON, RM_ATTR_LUN_BLOCK_LENGTH,
};
// clang-format on
const CodeSet kStatistics{{0x400, 0x4FF}};
const CodeSet kEightByteValues{RM_ATTR_DRIVER_FEATURES, RM_ATTR_LDPC_FRAMES, RM_ATTR_PHY_CRC8_ERRORS,
                               RM_ATTR_LUN_LAST_BLOCK};

// The second form numbers its attributes anew for each kind of block.
const CodeSet kSecondFormAdapterNumbers{{0x1003, 0x1006}, 0x100B, 0x1011};
const CodeSet kSecondFormPortNumbers{{0x0002, 0x0004}, {0x1004, 0x1007}, 0x1009};

// The width of the attribute's number, or 0 for a value that stays as it is.
size_t numberWidth(AttrId id)
{
    if (isIn(kFourByteValues, id))
        return sizeof(uint32_t);
    return isIn(kEightByteValues, id) || isIn(kStatistics, id) ? sizeof(uint64_t) : 0;
}

size_t secondFormNumberWidth(uint32_t kind, AttrId id)
{
    switch (kind) {
    case RM_SWAP_ADAPTER_BLOCK:
        return isIn(kSecondFormAdapterNumbers, id) ? sizeof(uint32_t) : 0;
    case RM_SWAP_PORT_BLOCK:
        return isIn(kSecondFormPortNumbers, id) ? sizeof(uint32_t) : 0;
    case RM_SWAP_STATISTICS_BLOCK:
        return sizeof(uint64_t);
    default:
        return 0;
    }
}

// Reverses the number at `position`, steps over it, and returns the value that it has in host order.
template <typename Number>
Number swapNumber(uint8_t*& position, bool toHost)
{
    Number value{};
    copyBytes(writableBytesOf(value), {position, sizeof value});
    std::reverse(position, position + sizeof value);
    position += sizeof value;
    return toHost ? byteSwap(value) : value;
}

template <typename WidthOf>
void swapBlock(void* block, uint16_t direction, const WidthOf& widthOf)
{
    const bool toHost = direction != RM_SWAP_FROM_HOST;
    auto* position = static_cast<uint8_t*>(block);
    for (auto records = swapNumber<uint32_t>(position, toHost); records > 0; --records) {
        const size_t width = widthOf(swapNumber<AttrId>(position, toHost));
        const auto length = swapNumber<uint16_t>(position, toHost);
        if (width <= length)
            std::reverse(position, position + width);
        position += length;
    }
}

} // namespace
} // namespace rized

using namespace rized;

void swapAttrBlock(void* block, uint32_t /*unused*/, uint16_t direction)
{
    if (block == nullptr)
        return;
    swapBlock(block, direction, numberWidth);
}

void swapAttrBlock2(void* block, uint32_t /*unused*/, uint16_t direction, uint32_t kind)
{
    if (block == nullptr)
        return;
    swapBlock(block, direction, [=](AttrId id) { return secondFormNumberWidth(kind, id); });
}
