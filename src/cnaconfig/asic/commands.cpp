// The arguments and replies of the FCoE ASIC's commands.
#include "cnaconfig/asic/commands.h"

#include "access/upcalls.h"
#include "cnaconfig/asic/channel.h"

#include <algorithm>

namespace rized {
namespace {

constexpr size_t kInitReplySize = 32;
constexpr size_t kConfigReplySize = 96;
constexpr size_t kLbModeReplySize = 8;
constexpr size_t kFruReplySize = 24;
constexpr size_t kSfpReplySize = 516;
constexpr size_t kDiagLogReplySize = 2056;

constexpr size_t kAsicCounters = 191;
constexpr size_t kPortCounters = 51;
constexpr size_t kLifCounters = 8;

constexpr uint64_t kMacAddressMask = 0xFFFF'FFFF'FFFF;

/// Sends a query and, when it succeeds, calls `decode(fields)`.
template <typename Decode>
RM_STATUS query(uint32_t board, PelkoOpcode opcode, uint32_t argument, size_t replySize, Decode decode)
{
    Bytes reply(replySize);
    const RM_STATUS status = askPelko(board, opcode, argument, reply);
    if (status == RM_STATUS_OK) {
        ByteReader fields = pelkoFields(reply);
        decode(fields);
    }
    return status;
}

void readWords(ByteReader& fields, std::span<uint32_t> words)
{
    std::ranges::generate(words, [&] { return fields.u32(); });
}

void readSettings(ByteReader& fields, PelkoPortSettings& settings)
{
    readWords(fields, settings.PauseType);
    readWords(fields, settings.Priority);
    readWords(fields, settings.FcoeCos);
    readWords(fields, settings.UifPortType);
}

RM_STATUS readCounters(uint32_t board, PelkoOpcode opcode, uint32_t argument, size_t count, PelkoCounters& counters)
{
    return query(board, opcode, argument, kPelkoCodeSize + count * sizeof(uint64_t), [&](ByteReader& fields) {
        counters.resize(count);
        std::ranges::generate(counters, [&] { return fields.u64(); });
    });
}

uint32_t lowWord(uint64_t value)
{
    return static_cast<uint32_t>(value);
}

uint32_t highWord(uint64_t value)
{
    return static_cast<uint32_t>(value >> 32U);
}

} // namespace

RM_STATUS CRM_PelkoCmd_GetInit(uint32_t board, PelkoInitInfo& info)
{
    return query(board, PelkoOpcode::GetInit, 0, kInitReplySize, [&](ByteReader& fields) {
        info.BBCredit = fields.u32();
        info.FrameSize = fields.u32();
        copyBytes(info.FwVersion, fields.bytes(info.FwVersion.size()));
        info.ResetStatus = fields.u32();
        info.MaintStatus = fields.u32();
        info.FwType = fields.u32();
        info.FruDataValid = fields.u32();
    });
}

RM_STATUS CRM_PelkoCmd_GetConfig(uint32_t board, PelkoConfigInfo& config)
{
    return query(board, PelkoOpcode::GetConfig, 0, kConfigReplySize, [&](ByteReader& fields) {
        readSettings(fields, config.defaults);
        config.LogConfigSize = fields.u32();
        config.PanicLogSize = fields.u32();
        readWords(fields, config.DcxPresent);
        readSettings(fields, config.current);
        config.FcoeFormat = fields.u32();
        config.FcoeFormatCurrent = fields.u32();
        config.FcoeFormatSupported = fields.u32();
    });
}

RM_STATUS CRM_PelkoCmd_SetMode(uint32_t board, PelkoMode mode)
{
    return tellPelko(board, PelkoOpcode::SetMode, {static_cast<uint32_t>(mode), 0});
}

RM_STATUS CRM_PelkoCmd_Reset(uint32_t board, PelkoImage image)
{
    return tellPelko(board, PelkoOpcode::Reset, {static_cast<uint32_t>(image)});
}

RM_STATUS CRM_PelkoCmd_Panic(uint32_t board)
{
    return tellPelko(board, PelkoOpcode::Panic, {});
}

RM_STATUS CRM_PelkoCmd_ReadMem(uint32_t board, uint32_t address, std::span<uint32_t> words)
{
    Bytes reply(kPelkoCodeSize + words.size_bytes());
    const std::array arguments{address, static_cast<uint32_t>(words.size())};
    const RM_STATUS status = IssuePelkoCommand(board, PelkoOpcode::ReadMem, arguments, {}, reply);
    if (status == RM_STATUS_OK) {
        ByteReader fields = pelkoFields(reply);
        readWords(fields, words);
    }
    return status;
}

RM_STATUS CRM_PelkoCmd_WriteMem(uint32_t board, uint32_t address, std::span<const uint32_t> words)
{
    std::vector<uint32_t> arguments{address, static_cast<uint32_t>(words.size())};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::array<uint8_t, kPelkoCodeSize> reply{};
    return IssuePelkoCommand(board, PelkoOpcode::WriteMem, arguments, {}, reply);
}

RM_STATUS CRM_PelkoCmd_GetAsicStats(uint32_t board, PelkoCounters& counters)
{
    return readCounters(board, PelkoOpcode::GetAsicStats, 0, kAsicCounters, counters);
}

RM_STATUS CRM_PelkoCmd_GetPortStats(uint32_t board, uint32_t asicPort, PelkoCounters& counters)
{
    return readCounters(board, PelkoOpcode::GetPortStats, asicPort, kPortCounters, counters);
}

RM_STATUS CRM_PelkoCmd_GetLifStats(uint32_t board, uint32_t lif, PelkoCounters& counters)
{
    return readCounters(board, PelkoOpcode::GetLifStats, lif, kLifCounters, counters);
}

RM_STATUS CRM_PelkoCmd_GetLbMode(uint32_t board, uint32_t asicPort, uint32_t& mode)
{
    return query(board, PelkoOpcode::GetLbMode, asicPort, kLbModeReplySize,
                 [&](ByteReader& fields) { mode = fields.u32(); });
}

RM_STATUS CRM_PelkoCmd_Loopback(uint32_t board, uint32_t asicPort, uint32_t mode)
{
    return tellPelko(board, PelkoOpcode::Loopback, {asicPort, mode});
}

RM_STATUS CRM_PelkoCmd_Diagnostic(uint32_t board, uint32_t loopCount)
{
    return tellPelko(board, PelkoOpcode::Diagnostic, {loopCount});
}

RM_STATUS CRM_PelkoCmd_GetDiagLog(uint32_t board, std::span<uint32_t, kPelkoDiagLogWords> words)
{
    return query(board, PelkoOpcode::GetDiagLog, 0, kDiagLogReplySize, [&](ByteReader& fields) {
        fields.seek(kDiagLogReplySize - words.size_bytes());
        readWords(fields, words);
    });
}

RM_STATUS CRM_PelkoCmd_GetFruData(uint32_t board, PelkoFruData& data)
{
    return query(board, PelkoOpcode::GetFruData, 0, kFruReplySize, [&](ByteReader& fields) {
        for (uint64_t& address : data.macAddresses)
            address = fields.u64() & kMacAddressMask;
        data.Flags = fields.u32();
    });
}

RM_STATUS CRM_PelkoCmd_SetFruData(uint32_t board, const PelkoFruData& data)
{
    const auto& [first, second] = data.macAddresses;
    return tellPelko(board, PelkoOpcode::SetFruData,
                     {lowWord(first), highWord(first), lowWord(second), highWord(second), data.Flags});
}

RM_STATUS CRM_PelkoCmd_GetSfpData(uint32_t board, std::span<uint8_t, 256> pageA0, std::span<uint8_t, 256> pageA2)
{
    return query(board, PelkoOpcode::GetSfpData, 0, kSfpReplySize, [&](ByteReader& fields) {
        copyBytes(pageA0, fields.bytes(pageA0.size()));
        copyBytes(pageA2, fields.bytes(pageA2.size()));
    });
}

RM_STATUS CRM_GetGorvikSfpData(uint32_t board, std::span<uint8_t, 256> pageA0, std::span<uint8_t, 256> pageA2)
{
    return CRM_PelkoCmd_GetSfpData(board, pageA0, pageA2);
}

} // namespace rized
