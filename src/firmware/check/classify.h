// Telling what a PRG or AIF file is and which adapters it is for, without touching an adapter.
#pragma once

#include "firmware/check/compatibility.h"

#include <string>

namespace rized {

enum class ResourceKind : uint16_t { Unknown = 0, Awc = 1, Dwc = 2, Prg = 4, Bwc = 16, Fwc = 32 };

/// What a verifier found out about a file.
struct Sra {
    ResourceKind Rsc_subtype = ResourceKind::Unknown;
    const CheckedType* program = nullptr; ///< of a PRG file
    uint8_t Hba_type = 0;                 ///< the type code of the adapters that it is for; 0 for none
    VpdMatch fVerified = VpdMatch::NoList;

    uint8_t Rsc_progtype() const { return program == nullptr ? 0 : program->Rsc_progtype; }
};

// A verifier's RM_STATUS_OK says only that `sra` is filled; isAccepted judges it.

/// RM_STATUS_ERROR_SHORT_FWIMAGE, RM_STATUS_ERROR_BAD_CHECKSUM, and unmapped: kWrongAdapter, kImageNotSigned, or a
/// failure of ValidateOrvelaOrDravikBootProgId.
RM_STATUS VerifyPrg(const ImageTarget& target, ByteView file, Sra& sra);

/// An AIF file for an adapter with load areas, classed by its last image. RM_STATUS_ERROR_INCOMP_IMAGE or
/// RM_STATUS_ERROR_SIGNATURE_MISSING.
RM_STATUS VerifyKelvashFile(const ImageTarget& target, ByteView file, FileKind kind, ChecksumKind checksums, Sra& sra);

/// A whole-flash image. RM_STATUS_ERROR_READING_RESOURCE, RM_STATUS_ERROR_FWIMAGE_BASE or
/// RM_STATUS_ERROR_SHORT_FWIMAGE.
RM_STATUS VerifyAwcDwc(ByteView file, Sra& sra);

/// Runs the verifier that suits the content of a file with this name.
RM_STATUS classifyImage(const ImageTarget& target, std::string_view name, ByteView file, Sra& sra);

/// classifyImage on the file of that name in the repository.
RM_STATUS RM_GetSra(const ImageTarget& target, const std::string& name, Sra& sra);

/// Whether the family takes a file of this class.
bool isAccepted(uint32_t family, const Sra& sra);

} // namespace rized
