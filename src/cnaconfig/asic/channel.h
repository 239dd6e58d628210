// The command channel to the Pelko FCoE ASIC of a Gorvik adapter. The ASIC's numbers are little-endian.
// Nothing here keeps two callers apart: no lock is held across a command.
#pragma once

#include "base/bytes.h"

#include <rized/status.h>

#include <initializer_list>
#include <optional>

namespace rized {

enum class PelkoOpcode : uint32_t {
    Download = 2,
    ReadMem = 3,
    WriteMem = 4,
    GetInit = 7,
    GetConfig = 8,
    GetPortStats = 9,
    GetLifStats = 10,
    GetAsicStats = 11,
    GetLogConfig = 12,
    GetLogData = 13,
    GetPanicLog = 14,
    GetLbMode = 15,
    SetPause = 16,
    SetFcoeCos = 17,
    SetUifPortType = 18,
    Diagnostic = 19,
    Loopback = 20,
    GetSfpData = 22,
    SetFruData = 23,
    GetFruData = 24,
    SetFcoeFormat = 25,
    GetDiagLog = 32,
    Panic = 33,
    SetFipParams = 34,
    GetFipParams = 35,
    GetFcfList = 36,
    SetEtsGroups = 41,
    GetEtsGroups = 42,
    SetPfcFlag = 43,
    GetCeeParameter1 = 44,
    GetCeeParameter2 = 45,
    Reset = 0x80000001,
    SetMode = 0x80000002,
};

/// Every reply begins with the response code.
inline constexpr size_t kPelkoCodeSize = 4;

/// Sends the opcode, the words in the ASIC's order and then `payload` as it is. RM_STATUS_ERROR when the exchange
/// fails or the ASIC refuses.
RM_STATUS IssuePelkoCommand(uint32_t board, PelkoOpcode opcode, std::span<const uint32_t> words, ByteView payload,
                            ByteSpan reply);

/// A command that is answered by the response code alone.
RM_STATUS tellPelko(uint32_t board, PelkoOpcode opcode, std::initializer_list<uint32_t> words, ByteView payload = {});

/// The usual query: one argument, then the size of the reply.
RM_STATUS askPelko(uint32_t board, PelkoOpcode opcode, uint32_t argument, ByteSpan reply);

/// Zeroed room for a reply whose size the ASIC or a caller has named; nothing when that much is not to be had.
std::optional<Bytes> pelkoReplyRoom(uint64_t size);

/// A reader that stands behind the response code. Offsets still count from the start of the reply.
ByteReader pelkoFields(ByteView reply);

} // namespace rized
