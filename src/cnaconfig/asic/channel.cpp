// Framing, byte order and trace of one exchange with the FCoE ASIC.
#include "cnaconfig/asic/channel.h"

#include "frame/hex_dump.h"
#include "frame/log.h"
#include "platform/nqd_fcoe.h"

#include <algorithm>
#include <array>
#include <new>

namespace rized {
namespace {

constexpr size_t kLongestTracedCommand = 128;
constexpr size_t kTracedHeadOfLongCommand = 32;

// Far above any real reply, so that a garbled size cannot take the host's memory.
constexpr uint64_t kLargestReply = uint64_t{64} << 20U;

Bytes hostOrderCommand(PelkoOpcode opcode, std::span<const uint32_t> words, ByteView payload)
{
    Bytes command(sizeof opcode + words.size_bytes() + payload.size());
    ByteWriter writer{command, ByteOrder::Host};
    writer.u32(static_cast<uint32_t>(opcode));
    writer.bytes(bytesOf(words));
    writer.bytes(payload);
    return command;
}

unsigned long addressOf(const void* pointer)
{
    return reinterpret_cast<uintptr_t>(pointer);
}

void printCommand(uint32_t board, ByteView command, ByteView reply, const uint32_t* replySize)
{
    rm_printf("\n\nCalling NQD_SendPelkoCommand:");
    rm_printf("\nArgs: b=%d, pC=%08lx, CS=%zx, pR=%08lx, pRS=%08lx", board, addressOf(command.data()), command.size(),
              addressOf(reply.data()), addressOf(replySize));
    rm_printf("\nCommand Buffer:");
    DumpWords(command.size() > kLongestTracedCommand ? command.first(kTracedHeadOfLongCommand) : command);
    rm_printf("\n");
}

bool refusalIsIgnored(PelkoOpcode opcode)
{
    if (!isSet(Debug::IgnoreAsicModeErrors) || (opcode != PelkoOpcode::SetMode && opcode != PelkoOpcode::Reset))
        return false;
    if (isTraced(Log::FcoeAsic))
        rm_printf("\nKMI %s Error.. Ignoring Error", opcode == PelkoOpcode::SetMode ? "SetMode" : "Reset");
    return true;
}

} // namespace

RM_STATUS IssuePelkoCommand(uint32_t board, PelkoOpcode opcode, std::span<const uint32_t> words, ByteView payload,
                            ByteSpan reply)
{
    const bool traced = isTraced(Log::FcoeAsic);
    Bytes command = hostOrderCommand(opcode, words, payload);
    auto replySize = static_cast<uint32_t>(reply.size());
    if (traced)
        printCommand(board, command, reply, &replySize);

    if constexpr (kHostIsBigEndian) {
        if (traced)
            rm_printf("\nPerforming byte swap: WC=%zx", 1 + words.size());
        reverseGroups(ByteSpan{command}.first(command.size() - payload.size()));
    }

    const uint32_t result =
        NQD_SendPelkoCommand(board, command.data(), static_cast<uint32_t>(command.size()), reply.data(), &replySize);

    uint32_t code = 0;
    RM_STATUS status = RM_STATUS_ERROR;
    if (result == NQD_OK) {
        if (traced) {
            rm_printf("\nResponse Buffer direct from NQD call, unswappped:");
            DumpWords(ByteView{reply}.first(std::min<size_t>(replySize, reply.size())));
        }
        ByteReader reader{reply, ByteOrder::Little};
        code = reader.u32();
        if (reader.ok() && (code == 0 || refusalIsIgnored(opcode)))
            status = RM_STATUS_OK;
    }
    if (traced)
        rm_printf("\nPelkoStatus=%d, NqdStatus=%d, RmStatus=%d", code, result, status);
    return status;
}

RM_STATUS tellPelko(uint32_t board, PelkoOpcode opcode, std::initializer_list<uint32_t> words, ByteView payload)
{
    std::array<uint8_t, kPelkoCodeSize> reply{};
    return IssuePelkoCommand(board, opcode, words, payload, reply);
}

RM_STATUS askPelko(uint32_t board, PelkoOpcode opcode, uint32_t argument, ByteSpan reply)
{
    return IssuePelkoCommand(board, opcode, std::array{argument, static_cast<uint32_t>(reply.size())}, {}, reply);
}

std::optional<Bytes> pelkoReplyRoom(uint64_t size)
{
    if (size > kLargestReply)
        return std::nullopt;
    try {
        return Bytes(size);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

ByteReader pelkoFields(ByteView reply)
{
    ByteReader reader{reply, ByteOrder::Little};
    reader.skip(kPelkoCodeSize);
    return reader;
}

} // namespace rized
