// Which images each adapter family takes. Downloads and verification read the same table.
#pragma once

#include "access/programs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace rized {

/// A short list of ids.
template <typename Id, size_t Capacity>
class IdList {
public:
    constexpr IdList() = default;
    consteval IdList(std::initializer_list<Id> ids)
    {
        for (const Id id : ids)
            ids_.at(count_++) = id;
    }

    constexpr bool empty() const { return count_ == 0; }
    constexpr bool contains(uint32_t id) const
    {
        const auto end = ids_.begin() + count_;
        return std::find(ids_.begin(), end, id) != end;
    }

private:
    std::array<Id, Capacity> ids_{};
    uint8_t count_ = 0;
};

using PrgCompatTable = IdList<uint8_t, 7>;
using FamilyList = IdList<uint16_t, 5>;

/// The AWC images that a family takes.
struct AwcRule {
    enum class TypeNeeded { Never, OnPSeries, Always };

    uint16_t family = 0; ///< that the image must be built for; 0 where no AWC image is loaded as an area
    uint8_t typeByte = 0;
    TypeNeeded typeNeeded = TypeNeeded::Never;
};

/// The image ids of each program type. A download takes every image where the list is empty; verification takes none.
struct ProgramIds {
    PrgCompatTable firmware = {};
    PrgCompatTable bootBios = {}; ///< also of BWC images
    PrgCompatTable jxi1 = {};
    PrgCompatTable jxi2 = {}; ///< also of DWC images
    PrgCompatTable jxi3 = {};

    /// Empty for any other type.
    PrgCompatTable of(ProgramType type) const;
};

struct FamilyRules {
    FamilyList families;
    uint8_t typeCode; ///< what verification calls this group of adapters
    AwcRule awc;
    ProgramIds ids;
};

/// The row of a family; an empty one for a family without.
const FamilyRules& rulesOf(uint32_t family);

// The lists of the table, with the few cells in which download and verification differ.
PrgCompatTable downloadIds(uint32_t family, ProgramType type, bool pSeries);
PrgCompatTable verificationIds(uint32_t family, ProgramType type);

/// The type codes that verification gives, and expects of, a PRG image and an AIF file for the family. 0 for none.
uint8_t prgTypeCode(uint32_t family, ProgramType type);
uint8_t aifTypeCode(uint32_t family);

/// The family that a whole-flash image is built for, by the image id of its function firmware; 0 for none.
uint32_t wholeFlashFamilyOf(uint8_t firmwareId);

} // namespace rized
