// Downloading an AIF file to an adapter whose flash is divided into load areas.
#pragma once

#include "firmware/flash/job.h"

namespace rized {

/// Checks the whole file, writes its images in turn, then the wake-up block, and last deletes the programs that a DWC
/// image has replaced. When an image fails, those before it stay written, and the old programs stay in use.
RM_STATUS StartAbsDownload2Mb(DownloadJob& job);

} // namespace rized
