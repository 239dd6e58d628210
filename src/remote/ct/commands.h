// What the transport must know about each management command, by its code.
#pragma once

#include <cstdint>

namespace rized::ct {

// The commands that this library builds itself. The tables also list those that only its callers send.
enum class Command : uint16_t {
    DownloadFirmware = 0x123,
    DiagDownloadFirmware = 0x12C,
    SendSoftwareResource = 0x133,
    QueryHba = 0x151,
    Test = 0x1FF,
    RequestKey = 0x441,
    RegisterWithManagementHost = 0x460,
    GetHostIpAddresses = 0x461,
};

// How many payload words are numbers that the sender turns into wire order, and back in the response.
struct SwapCounts {
    uint32_t command = 0;
    uint32_t response = 0;

    bool operator==(const SwapCounts&) const = default;
};

SwapCounts getSwapCounts(uint32_t code);

// Whether the command changes state, and so must be secured.
bool isActiveGsCommand(uint32_t code);

// Whether a secured command keeps its preamble after the server's check.
bool keepsSecurePreamble(uint32_t code);

// Whether the caller's time-out holds over TCP too.
bool takesCallersTimeout(uint32_t code);

} // namespace rized::ct
