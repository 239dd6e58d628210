// Downloading an AIF file to a Jorunde adapter, which takes one image at a fixed address.
#pragma once

#include "firmware/flash/job.h"

namespace rized {

/// Gives kFileReadFailed, kEndOfFile, kWrongImageBase (also for an image larger than the area erased for it),
/// kWrongAdapter, kWrongRevision, kChecksumMismatch or a failed read of the wake-up block before the first erase; after
/// it, the status of a failed mailbox.
RM_STATUS StartAbsDownload(const DownloadJob& job);

} // namespace rized
