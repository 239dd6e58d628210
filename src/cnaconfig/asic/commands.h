// One function for each command of the FCoE ASIC; those for its logs are in logs.h. Each gives RM_STATUS_ERROR when
// its command fails, and then leaves its results alone. None enters maintenance mode.
#pragma once

#include "base/bytes.h"

#include <rized/status.h>

#include <array>
#include <vector>

namespace rized {

enum class PelkoMode : uint32_t { Normal = 0, Maintenance = 1 };
enum class PelkoImage : uint32_t { Operational = 0, Golden = 1 };

struct PelkoInitInfo {
    uint32_t BBCredit = 0;
    uint32_t FrameSize = 0;
    std::array<uint8_t, 4> FwVersion{}; ///< as the ASIC sent it: the leading part comes last
    uint32_t ResetStatus = 0;
    uint32_t MaintStatus = 0;
    uint32_t FwType = 0;
    uint32_t FruDataValid = 0;
};

/// One value for each Fibre Channel port of the adapter.
using PelkoPortPair = std::array<uint32_t, 2>;

struct PelkoPortSettings {
    PelkoPortPair PauseType{};
    PelkoPortPair Priority{};
    PelkoPortPair FcoeCos{};
    PelkoPortPair UifPortType{};
};

struct PelkoConfigInfo {
    PelkoPortSettings defaults;
    uint32_t LogConfigSize = 0; ///< the bytes of all log descriptors
    uint32_t PanicLogSize = 0;  ///< the bytes of a whole GetPanicLog reply
    PelkoPortPair DcxPresent{};
    PelkoPortSettings current;
    uint32_t FcoeFormat = 0;
    uint32_t FcoeFormatCurrent = 0;
    uint32_t FcoeFormatSupported = 0;
};

struct PelkoFruData {
    std::array<uint64_t, 2> macAddresses{}; ///< the first byte of an address is bits 47 to 40
    uint32_t Flags = 0;
};

/// In the order of counter_names.h.
using PelkoCounters = std::vector<uint64_t>;

inline constexpr size_t kPelkoMaxWriteWords = 4;
inline constexpr size_t kPelkoDiagLogWords = 512;

RM_STATUS CRM_PelkoCmd_GetInit(uint32_t board, PelkoInitInfo& info);
RM_STATUS CRM_PelkoCmd_GetConfig(uint32_t board, PelkoConfigInfo& config);

RM_STATUS CRM_PelkoCmd_SetMode(uint32_t board, PelkoMode mode);
RM_STATUS CRM_PelkoCmd_Reset(uint32_t board, PelkoImage image);
RM_STATUS CRM_PelkoCmd_Panic(uint32_t board);

RM_STATUS CRM_PelkoCmd_ReadMem(uint32_t board, uint32_t address, std::span<uint32_t> words);
/// At most kPelkoMaxWriteWords.
RM_STATUS CRM_PelkoCmd_WriteMem(uint32_t board, uint32_t address, std::span<const uint32_t> words);

RM_STATUS CRM_PelkoCmd_GetAsicStats(uint32_t board, PelkoCounters& counters);
RM_STATUS CRM_PelkoCmd_GetPortStats(uint32_t board, uint32_t asicPort, PelkoCounters& counters);
RM_STATUS CRM_PelkoCmd_GetLifStats(uint32_t board, uint32_t lif, PelkoCounters& counters);

RM_STATUS CRM_PelkoCmd_GetLbMode(uint32_t board, uint32_t asicPort, uint32_t& mode);
RM_STATUS CRM_PelkoCmd_Loopback(uint32_t board, uint32_t asicPort, uint32_t mode);
RM_STATUS CRM_PelkoCmd_Diagnostic(uint32_t board, uint32_t loopCount);
RM_STATUS CRM_PelkoCmd_GetDiagLog(uint32_t board, std::span<uint32_t, kPelkoDiagLogWords> words);

RM_STATUS CRM_PelkoCmd_GetFruData(uint32_t board, PelkoFruData& data);
RM_STATUS CRM_PelkoCmd_SetFruData(uint32_t board, const PelkoFruData& data);

RM_STATUS CRM_PelkoCmd_GetSfpData(uint32_t board, std::span<uint8_t, 256> pageA0, std::span<uint8_t, 256> pageA2);

} // namespace rized
