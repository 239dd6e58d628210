// The entry points that answer with an attribute block, and those that change an attribute.
#include <rized/attributes.h>

#include "api/frames.h"
#include "queries/attributes/builders.h"
#include "queries/attributes/setter.h"
#include "queries/comstar.h"
#include "queries/luns/lun_block.h"

#include <rized/luns.h>

#include <cstring>

using namespace rized;

namespace {

AttrBlockWriter blockIn(uint32_t* buffer, uint32_t room)
{
    return {reinterpret_cast<uint8_t*>(buffer + 1), static_cast<uint16_t>(std::min<uint32_t>(room, UINT16_MAX))};
}

/// Calls `build(block)`, and only on success writes the count word and the size.
template <typename Build>
RM_STATUS answerWithBlock(uint32_t* buffer, uint32_t* size, Build build)
{
    return guarded([&] {
        AttrBlockWriter block = blockIn(buffer, *size);
        RM_STATUS status = build(block);
        if (status == RM_STATUS_OK && block.total() > *size) // an empty block, and no room for its count
            status = RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE;
        if (status == RM_STATUS_OK) {
            *buffer = block.count();
            *size = block.total();
        }
        return status;
    });
}

RM_STATUS withoutReason(RM_STATUS status)
{
    return status == RM_STATUS_OK ? RM_STATUS_OK : RM_STATUS_ERROR;
}

} // namespace

RM_STATUS LRM_GetHBAAttributes(HBA_NAME port, uint32_t* buffer, uint32_t* size)
{
    return direct({buffer, size}, [&] {
        return answerWithBlock(buffer, size, [&](auto& block) { return buildHbaAttributes(port, block); });
    });
}

RM_STATUS LRM_GetDiscoveryAttributes(HBA_NAME port, uint32_t* buffer, uint32_t* size)
{
    return direct({buffer, size}, [&] {
        return answerWithBlock(buffer, size, [&](auto& block) { return buildDiscoveryAttributes(port, block); });
    });
}

RM_STATUS LRM_GetPortAttributes(HBA_NAME port, uint32_t* buffer, uint32_t* size)
{
    return direct({buffer, size}, [&] {
        return withoutReason(
            answerWithBlock(buffer, size, [&](auto& block) { return buildPortAttributes(port, block); }));
    });
}

RM_STATUS LRM_GetPortStatistics(HBA_NAME port, uint32_t* buffer, uint32_t* size)
{
    return direct({buffer, size}, [&] {
        const RM_STATUS status = answerWithBlock(
            buffer, size, [&](auto& block) { return buildPortStatistics(port, block, /*extended=*/true); });

        // Callers get eight bits of the status, which must not turn a failure into success.
        const auto low = static_cast<uint8_t>(status);
        return low != 0 ? low : withoutReason(status);
    });
}

RM_STATUS LRM_ResetPortStatistics(HBA_NAME /*port*/)
{
    return RM_STATUS_OK;
}

RM_STATUS LRM_QueryHBA(HBA_NAME /*port*/)
{
    return RM_STATUS_OK;
}

RM_STATUS LRM_GetServerAttributes(HBA_NAME /*port*/, uint32_t* buffer, uint32_t* size)
{
    return direct({buffer, size}, [&] { return withoutReason(answerWithBlock(buffer, size, buildServerAttributes)); });
}

RM_STATUS LRM_GetLunAttributes(HBA_NAME port, HBA_NAME target, uint64_t lun, uint32_t* buffer, uint32_t* size)
{
    return direct({buffer, size}, [&] {
        return withoutReason(answerWithBlock(buffer, size, [&](auto& block) {
            return buildLunAttributes({port, target, lun}, block);
        }));
    });
}

RM_STATUS LRM_GetPortState(HBA_NAME port, uint32_t* buffer, uint32_t size)
{
    if (buffer == nullptr)
        return RM_STATUS_ERROR_ARG;
    AttrBlockWriter block = blockIn(buffer, size);
    const RM_STATUS status = guarded([&] { return TvnCNAGetPortState(port, block); });
    if (size < sizeof *buffer)
        return status == RM_STATUS_OK ? RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE : status;
    *buffer = block.count();
    return status;
}

const void* RM_GetAttributeValue(const void* block, AttrId id, uint16_t* length, RM_STATUS* status)
{
    std::optional<ByteView> value;
    if (block != nullptr && length != nullptr) {
        uint32_t count = 0;
        std::memcpy(&count, block, sizeof count);
        // The caller does not say how long the block is, so only the longest possible one bounds the walk.
        const ByteView records{static_cast<const uint8_t*>(block) + sizeof count, UINT16_MAX - sizeof count};
        value = AttrRecords{records, count}.bytes(id);
    }
    if (status != nullptr)
        *status = value ? RM_STATUS_OK : RM_STATUS_ERROR_ARG;
    if (!value)
        return nullptr;
    *length = static_cast<uint16_t>(value->size());
    return value->data();
}

RM_STATUS LRM_SetAdapterAttribute(HBA_NAME port, AttrId id, const void* value, uint32_t length)
{
    return direct({value}, [&] {
        return LocalSetAdapterAttribute(port, id, {static_cast<const uint8_t*>(value), length});
    });
}

RM_STATUS LRM_GetComstarPortStatistics(HBA_NAME port, RM_COMSTAR_PORT_STATISTICS* statistics)
{
    return onMappedBoard(port, {statistics},
                         [&](int board) { return CRM_GetComstarPortStatistics(board, *statistics); });
}
