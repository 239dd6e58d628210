// Downloading PRG images, for which the adapter itself finds the place: from a file of their own, or out of a DWC
// image.
#pragma once

#include "firmware/flash/wakeup_build.h"

namespace rized {

/// Checks the file's program, writes it and makes it the one that the adapter starts.
///
/// A check gives kEndOfFile, kChecksumMismatch, kUnknownProgramType, kWrongAdapter, kWrongRevision, or a failure of the
/// boot ROM or the signature, all before flash is touched. The write gives the status of writeProgram.
RM_STATUS StartRelativeDownload(DownloadJob& job);

/// The same for each program of a DWC image, which is recorded in `staged` and not yet started. A program for another
/// adapter is passed over, and one that the adapter failed to take is tried once more.
///
/// Full flash gives kFlashFull, a signature that the adapter refuses kSignatureRefused, and kKeyFailure becomes
/// RM_STATUS_ERROR.
RM_STATUS ProcessDWCviaPRGs(DownloadJob& job, const AifImage& dwc, Pass pass, StagedWakeup& staged);

} // namespace rized
