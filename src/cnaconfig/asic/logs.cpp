// Reading the FCoE ASIC's logs, which it keeps as rings of texts.
#include "cnaconfig/asic/logs.h"

#include "cnaconfig/asic/channel.h"

#include <algorithm>

namespace rized {
namespace {

// The response code, a 16-bit number and two unused bytes.
constexpr uint64_t kLogHeaderSize = 8;
constexpr size_t kDescriptorSize = 28;
constexpr size_t kDescriptorGap = 2;
constexpr size_t kLogNameSize = 20;

constexpr size_t kPanicRegistersOffset = 8;
constexpr size_t kPanicCountsOffset = 152;
constexpr size_t kPanicEntriesOffset = 160;

RM_STATUS fetch(uint32_t board, PelkoOpcode opcode, uint32_t argument, uint64_t size, Bytes& reply,
                const PelkoBeforeSending& beforeSending)
{
    std::optional<Bytes> room = pelkoReplyRoom(size);
    if (!room)
        return RM_STATUS_ERROR_MALLOC;
    reply = std::move(*room);
    if (beforeSending)
        beforeSending();
    return askPelko(board, opcode, argument, reply);
}

// `head` is the entry that is written next, so a text there means that the ring has wrapped.
PelkoLogEntries unrollRing(ByteView area, uint32_t count, size_t entrySize, uint32_t head)
{
    PelkoLogEntries entries;
    if (entrySize == 0)
        return entries;

    const ByteReader ring{area, ByteOrder::Little};
    const auto held = static_cast<uint32_t>(std::min<size_t>(count, area.size() / entrySize));
    const auto take = [&](uint32_t first, uint32_t end) {
        for (uint32_t index = first; index < end; ++index)
            entries.push_back({index, std::string{ring.textAt(index * entrySize, entrySize)}});
    };
    if (head < held && ring.u8At(head * entrySize) != 0)
        take(head, held);
    take(0, std::min(head, held));
    return entries;
}

PelkoPanicLog decodePanicLog(ByteView reply)
{
    PelkoPanicLog log;
    ByteReader registers{reply.subspan(kPanicRegistersOffset), ByteOrder::Host};
    log.Type = registers.u32();
    log.RegsEpc = registers.u32();
    log.RegsCp0Cause = registers.u32();
    log.RegsCp0Stat = registers.u32();
    std::ranges::generate(log.RegsGp, [&] { return registers.u32(); });

    ByteReader counts{reply.subspan(kPanicCountsOffset), ByteOrder::Little};
    log.LogPresent = counts.u16();
    log.NumEntries = counts.u16();
    log.EntrySize = counts.u16();
    log.headEntry = counts.u16();
    log.entries = unrollRing(reply.subspan(kPanicEntriesOffset), log.NumEntries, log.EntrySize, log.headEntry);
    return log;
}

} // namespace

RM_STATUS CRM_PelkoCmd_GetLogConfig(uint32_t board, const PelkoConfigInfo& config,
                                    std::vector<PelkoLogDescriptor>& logs, const PelkoBeforeSending& beforeSending)
{
    Bytes reply;
    const RM_STATUS status =
        fetch(board, PelkoOpcode::GetLogConfig, 0, kLogHeaderSize + config.LogConfigSize, reply, beforeSending);
    if (status != RM_STATUS_OK)
        return status;

    ByteReader fields = pelkoFields(reply);
    logs.resize(std::min<size_t>(fields.u16(), config.LogConfigSize / kDescriptorSize));
    fields.seek(kLogHeaderSize);
    for (PelkoLogDescriptor& log : logs) {
        log.LogId = fields.u16();
        log.Entries = fields.u16();
        log.Size = fields.u16();
        fields.skip(kDescriptorGap);
        log.Name = fields.text(kLogNameSize);
    }
    return RM_STATUS_OK;
}

RM_STATUS CRM_PelkoCmd_GetLogData(uint32_t board, uint32_t index, const PelkoLogDescriptor& log,
                                  PelkoLogEntries& entries, const PelkoBeforeSending& beforeSending)
{
    Bytes reply;
    const uint64_t size = kLogHeaderSize + uint64_t{log.Entries} * log.Size;
    const RM_STATUS status = fetch(board, PelkoOpcode::GetLogData, index, size, reply, beforeSending);
    if (status == RM_STATUS_OK)
        entries = unrollRing(ByteView{reply}.subspan(kLogHeaderSize), log.Entries, log.Size, pelkoFields(reply).u16());
    return status;
}

RM_STATUS CRM_PelkoCmd_GetPanicLog(uint32_t board, const PelkoConfigInfo& config, std::optional<PelkoPanicLog>& log,
                                   const PelkoBeforeSending& beforeSending)
{
    Bytes reply;
    const RM_STATUS status = fetch(board, PelkoOpcode::GetPanicLog, 0, config.PanicLogSize, reply, beforeSending);
    if (status == RM_STATUS_OK)
        log = reply.size() < kPanicEntriesOffset ? std::nullopt : std::optional{decodePanicLog(reply)};
    return status;
}

} // namespace rized
