// The programs in an adapter's flash: their ids, the block that names those to run, and their names and versions.
#pragma once

#include "base/bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rized {

enum class ProgramType : uint8_t {
    Test = 0,
    Utility = 1,
    Functional = 2,
    BootBios = 3,
    ConfigurationData = 4,
    Sequencer = 5,
    Jxi1Overlay = 6,
    Jxi2Overlay = 7,
    Gasket = 8,
    HardwareImage = 9,
    Jxi3Overlay = 11,
    UnusedSpace = 12,
};

struct ProgramId {
    static constexpr WordField kType{24, 8};
    static constexpr WordField kImageId{16, 8};
    /// The low digit of an image id tells the kind of a boot image.
    static constexpr WordField kImageKind{16, 4};
    static constexpr WordField kRevision{0, 16};

    uint32_t word = 0;
    uint32_t second = 0;

    ProgramType type() const { return static_cast<ProgramType>(kType.of(word)); }
    uint8_t imageId() const { return static_cast<uint8_t>(kImageId.of(word)); }
    /// Deleted or erased flash, which names no program.
    bool isFree() const { return word == 0 || word == UINT32_MAX; }
    bool operator==(const ProgramId&) const = default;
};

/// Configuration region 4, as host-order words: the program of each kind that the adapter starts.
struct WakeupParms {
    ProgramId init_prog_id;
    uint32_t carried = 0;
    ProgramId boot_bios_wd; ///< zero while the boot BIOS is switched off
    ProgramId jxi1_prog_id;
    ProgramId jxi2_prog_id;
    ProgramId jxi3_prog_id;
    ProgramId jxi4_prog_id;
    ProgramId EROM_prog_wd; ///< the boot BIOS that the expansion ROM holds

    bool operator==(const WakeupParms&) const = default;
};
static_assert(sizeof(WakeupParms) == 60);

/// The fields of an encoded revision, such as the "1.20a4" of 0x1224.
namespace revision {
inline constexpr WordField kMajor{12, 4};
inline constexpr WordField kMinor{8, 4};
inline constexpr WordField kSubMinor{6, 2};
inline constexpr WordField kLevel{4, 2};
inline constexpr WordField kNumber{0, 4};
} // namespace revision

std::string_view GetProgramTypeString(ProgramId program);

/// The encoded revision in the low half of the word, such as "1.20a4".
std::string GetVersionString(uint32_t word);

inline std::string ShowEncodedRevHelper(uint32_t word)
{
    return GetVersionString(word);
}

/// The version behind the kind of program, such as "JXI-2 Overlay 1.20a4". Nothing when the word names neither.
std::optional<std::string> ShowEncodedRev(uint32_t word);

/// The version of a boot image behind the two letters of its image id, such as "MB1.20A4".
std::string show_encoded_rev1(uint32_t word);

} // namespace rized
