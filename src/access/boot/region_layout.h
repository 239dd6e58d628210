// The boot regions in their host form, in which numbers have their most significant byte first. In flash some of the
// fields, and in most regions every group of four bytes as well, are reversed: see boot_regions.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rized {

using Region0 = std::array<uint8_t, 20>;
using Region8X86 = std::array<uint8_t, 60>;
using Region8OB = std::array<uint8_t, 40>;
using Region9 = std::array<uint8_t, 88>;
using Region10 = std::array<uint8_t, 256>;

inline constexpr size_t kDidSize = 3;

/// The non-volatile parameters. The names before these are as the board's own mailbox carries them.
namespace region0 {
inline constexpr size_t kHardAlpa = 19;
} // namespace region0

namespace region8x86 {
inline constexpr std::string_view kSignature = "BIOS";
inline constexpr size_t kFlags = 4;
inline constexpr size_t kHardAlpa = 8;
inline constexpr size_t kOptions = 9;
inline constexpr size_t kOptionE = 16;
inline constexpr size_t kFirstDevice = 17; ///< laid out like those of region 9
inline constexpr size_t kLinkSpeed = 37;   ///< 32 bits
} // namespace region8x86

/// The x86 boot devices after the first.
namespace region9 {
inline constexpr std::string_view kSignature = "EXTB";
inline constexpr size_t kDevices = 4;
inline constexpr size_t kDeviceCount = 7;
inline constexpr size_t kDeviceSize = 12;
// Within a device, after its port name.
inline constexpr size_t kDid = 8;
inline constexpr size_t kLun = 11;
} // namespace region9

namespace region8ob {
inline constexpr std::string_view kSignature = "OPEN";
inline constexpr size_t kFlags = 4;
inline constexpr size_t kHardAlpa = 8;
inline constexpr size_t kEnable = 9;
inline constexpr size_t kTopology = 10;
inline constexpr size_t kLun = 11; ///< 16 bits
inline constexpr size_t kFlagO = 13;
inline constexpr size_t kOptionN = 16;
inline constexpr size_t kPortName = 17;
inline constexpr size_t kOptionP = 25;
inline constexpr size_t kDid = 26;
inline constexpr size_t kOptionM = 29; ///< 64 bits
inline constexpr size_t kLinkSpeed = 37;
} // namespace region8ob

namespace region10 {
inline constexpr std::string_view kSignature = "EFIB";
inline constexpr size_t kDevices = 4;
inline constexpr size_t kDeviceCount = 8;
inline constexpr size_t kDeviceSize = 24;
inline constexpr size_t kFlags = 196;
inline constexpr size_t kCountJ = 200; ///< 16 bits
inline constexpr size_t kOptionK = 203;
inline constexpr size_t kTopology = 204;
inline constexpr size_t kOptionL = 205;
inline constexpr size_t kLinkSpeed = 206;
// Within a device, after its port name.
inline constexpr size_t kLun = 8; ///< a SCSI LUN of 8 bytes, of which the first two are used
inline constexpr size_t kDid = 16;
inline constexpr size_t kDeviceFlags = 19;
} // namespace region10

} // namespace rized
