// The configuration commands of a JXI-4 adapter.
//
// A command that the adapter refuses gives RM_STATUS_ERROR_MAILBOX_FAILED, and one that the access library could not
// carry RM_STATUS_ERROR_INTERNAL_CALL. Outputs are written on success only, unless said otherwise.
#pragma once

#include "base/bytes.h"

#include <rized/types.h>

#include <array>
#include <string>

namespace rized {

inline constexpr uint32_t kNoPortNumber = 0xFFFFFFFF;

/// The versions of the boot code, each of at most 31 characters.
struct CntlAddlAttributes {
    std::string universalBootVersion;
    std::string x86BiosVersion;
    std::string efiBiosVersion;
    std::string fcodeVersion;
};

/// Each of at most 31 characters.
struct FirmwareVersionTexts {
    std::string first;
    std::string second;
};

using PhyConfig = std::array<uint32_t, 7>;

/// Whether the board's driver carries JXI_CONFIG commands.
bool IsIssueMboxV2ExtSupported(uint32_t board);

/// The boot configuration: 1 when the port boots, 0 when not.
RM_STATUS SC_PerformCommonGetBootConfig(uint32_t board, uint8_t& value);
RM_STATUS SC_PerformCommonSetBootConfig(uint32_t board, uint8_t value);

RM_STATUS SC_GetPhyConfig(uint32_t board, PhyConfig& config);

/// More than 208 bytes of parameters give RM_STATUS_ERROR_ARG.
RM_STATUS SC_CommonSetFeature(uint32_t board, uint32_t feature, ByteView parameters);

/// The board's physical port, or kNoPortNumber.
uint32_t JXI_CFG_GetPortNumber(uint32_t board);

/// One character for each port of the adapter; zeros when the command fails in any way, whatever the status.
/// RM_STATUS_ERROR when the driver cannot carry it.
RM_STATUS JXI_CFG_GetPortName(uint32_t board, std::array<uint8_t, 4>& name);

// The rest give RM_STATUS_ERROR_NOT_SUPPORTED when the driver cannot carry them.

RM_STATUS SC_PerformCommonGetCntlAddlAttributes(uint32_t board, CntlAddlAttributes& attributes);

/// Raw VPD. RM_STATUS_ERROR_INSUFFICIENT_BUFF when the buffer is below 1024 bytes, or the adapter has more than that.
RM_STATUS SC_GetVPD_V0(uint32_t board, ByteSpan buffer, uint32_t& length);
RM_STATUS SC_GetVPD_V1(uint32_t board, uint8_t selector, ByteSpan buffer, uint32_t& length);

/// Any failure of the command gives RM_STATUS_ERROR.
RM_STATUS JXI_CFG_GetFwVersion(uint32_t board, FirmwareVersionTexts& versions);
RM_STATUS CLU_JXI_CFG_GetFwVersion(uint32_t board, std::string& first, std::string& second);

} // namespace rized
