// The fields and codes that the x86, EFI and OpenBoot regions have in common.
#pragma once

#include "access/boot/region_layout.h"
#include "access/identity.h"
#include "access/programs.h"
#include "base/bytes.h"

#include <rized/boot_params.h>

#include <algorithm>

namespace rized {

/// A value of a caller's record, and what stands for it in a region.
struct BootCode {
    uint32_t value;
    uint32_t code;
};

inline uint32_t codeOf(std::span<const BootCode> table, uint32_t value, uint32_t otherwise = 0)
{
    const auto row = std::ranges::find(table, value, &BootCode::value);
    return row != table.end() ? row->code : otherwise;
}

inline uint32_t valueOf(std::span<const BootCode> table, uint32_t code, uint32_t otherwise = 0)
{
    const auto row = std::ranges::find(table, code, &BootCode::code);
    return row != table.end() ? row->value : otherwise;
}

inline constexpr auto kLinkSpeedCodes = std::to_array<BootCode>({{0, 0}, {1, 1}, {2, 2}, {4, 4}, {8, 8}, {16, 17}});

inline bool hasSignature(ByteView region, std::string_view signature)
{
    return charsOf(region).starts_with(signature);
}

/// An empty region: the signature, then `fill`.
template <typename Region>
Region signedRegion(std::string_view signature, uint8_t fill = 0)
{
    Region region{};
    region.fill(fill);
    copyBytes(region, bytesOf(signature));
    return region;
}

/// Copies a port name into or out of the form of the x86 and EFI regions, which has each half reversed.
inline void BFS_SwapLEWwpnParam(ByteSpan to, ByteView from)
{
    const ByteSpan name = to.first(sizeof(HBA_NAME));
    copyBytes(name, from);
    reverseGroups(name);
}

/// A D_ID is three bytes in a region: the domain, then the area and port.
inline constexpr WordField kDidDomain{16, 8};

inline uint32_t readDid(ByteView region, size_t offset)
{
    const ByteReader reader{region, ByteOrder::Big};
    return kDidDomain.place(reader.u8At(offset)) | reader.u16At(offset + 1);
}

inline void writeDid(ByteSpan region, size_t offset, uint32_t did)
{
    ByteWriter writer{region, ByteOrder::Big};
    writer.u8At(offset, kDidDomain.of(did));
    writer.u16At(offset + 1, did);
}

/// A record with the ranges of the settings that all three kinds have.
template <typename Params>
Params withCommonRanges()
{
    Params params{};
    params.bootBiosEnabled.maximum = 1;
    params.enable.maximum = 1;
    params.linkSpeed.maximum = 8;
    params.topology.maximum = 3;
    params.hardAlpa.maximum = 0xEF;
    return params;
}

/// Adds what the regions do not tell. A converged function always offers its boot code and has no loop or link to set.
template <typename Params>
void addBoardState(uint32_t board, const WakeupParms& wakeup, Params& params)
{
    params.bootBiosEnabled.value = wakeup.boot_bios_wd != ProgramId{};
    if (!IsIstrelmoorUsingBoardNum(board))
        return;
    params.bootBiosEnabled.value = 1;
    params.linkSpeed.value = RM_BOOT_NOT_APPLICABLE;
    params.topology.value = RM_BOOT_NOT_APPLICABLE;
    params.hardAlpa.value = RM_BOOT_NOT_APPLICABLE;
}

} // namespace rized
