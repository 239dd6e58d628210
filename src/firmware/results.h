// The result words of the image checks and downloads: a class in the upper half, a detail in the lower.
// RMDL_Download turns them into statuses.
#pragma once

#include <rized/firmware.h>
#include <rized/status.h>

namespace rized {

inline constexpr RM_STATUS kSignatureRefused = 0xFFEA0000; ///< by the adapter
inline constexpr RM_STATUS kImageNotSigned = RM_FIRMWARE_PRG_NOT_SIGNED;
inline constexpr RM_STATUS kRunningVersionUnreadable = 0xFFEE0000;
inline constexpr RM_STATUS kNoSuchConfigRegion = 0xFFF30000; ///< or-ed with the region
inline constexpr RM_STATUS kFlashFull = 0xFFF60000;

inline constexpr RM_STATUS kUnknownProgramType = 0xFFF70000;
inline constexpr RM_STATUS kWrongAdapter = RM_FIRMWARE_PRG_INCOMPATIBLE;
inline constexpr RM_STATUS kWrongRevision = 0xFFF70002;

inline constexpr RM_STATUS kChecksumMismatch = 0xFFF80000;

inline constexpr RM_STATUS kChecksumPastEnd = 0xFFF90000;
inline constexpr RM_STATUS kFileReadFailed = 0xFFF90001;
inline constexpr RM_STATUS kEndOfFile = 0xFFF90002;
inline constexpr RM_STATUS kWrongImageBase = 0xFFF90004;

inline constexpr RM_STATUS kFileOpenFailed = 0xFFFA0000;

/// A key id that is not known, or an adapter that cannot be brought to it.
inline constexpr RM_STATUS kKeyFailure = RM_STATUS_AUTH_STATUS_GENERAL_ERROR;

} // namespace rized
