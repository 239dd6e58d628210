// Whether an image belongs on an adapter: by the list in the adapter's VPD where it has one, else by its family.
#pragma once

#include "firmware/image/aif.h"

#include <rized/types.h>

#include <string>

namespace rized {

/// What the adapter's VPD says about an image.
enum class VpdMatch { NoList = 0, Named = 1, NotNamed = 2 };

/// The adapter that an image is checked against.
struct ImageTarget {
    uint32_t family = 0;
    bool pSeries = false;
    std::string vpdProgType = {}; ///< the program types and image ids that it takes; may be empty

    VpdMatch lookUp(ProgramId program) const;

    /// A list is final, except for test programs and on pSeries adapters, where the family's table has a say.
    bool refusesUnnamed(ProgramId program) const { return !pSeries && program.type() != ProgramType::Test; }

    /// `pSeries` as the traces show it.
    int pSeriesFlag() const { return pSeries ? 3 : 0; }
};

// The checks by family. Each gives RM_STATUS_OK or kWrongAdapter.

RM_STATUS CheckAWCImageType(const ImageTarget& target, const AwcIdentity& image);
RM_STATUS CheckDWCImageType(const ImageTarget& target, uint8_t imageId);
RM_STATUS CheckBWCImageType(const ImageTarget& target, uint8_t imageId);
RM_STATUS CheckFWCImageType(const ImageTarget& target, uint8_t imageId);

/// A type of program that the family table has a column for, and what the traces call it.
struct CheckedType {
    ProgramType type;
    const char* check;
    const char* name;
    const char* nameInDwc;
    const char* nameInVerification;
    uint8_t Rsc_progtype;
};

/// Null for any other type.
const CheckedType* checkedType(ProgramType type);

/// The check by family of a PRG image; also kWrongRevision. Programs of other types pass.
RM_STATUS checkProgram(const ImageTarget& target, ProgramId program);

/// JORUNDE_H cannot run revisions x.8 and up from major revision 3 on.
bool isRevisionRefused(uint32_t family, ProgramId program);

} // namespace rized
