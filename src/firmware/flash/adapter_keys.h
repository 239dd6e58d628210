// The download key that a Dravik adapter holds, which must be the one that an image is signed for.
#pragma once

#include "firmware/flash/job.h"

#include <string_view>

namespace rized {

/// Moves the adapter forward along the chain of known keys, one key at a time, to the one that the id names.
/// RM_STATUS_ERROR_NOT_SUPPORTED for an adapter without the key commands; kKeyFailure.
RM_STATUS ProcessKek(uint32_t board, std::string_view kekId);

// Each brings the adapter to the image's key and notes that the job must zeroize. An adapter without the key commands
// passes. They give kKeyFailure or the status of the image's signature.
RM_STATUS AuthenticateAWC(DownloadJob& job, const AifImage& image);
RM_STATUS AuthenticateFWC(DownloadJob& job, const AifImage& image);
RM_STATUS AuthenticatePRG(DownloadJob& job, const PrgImage& image);

/// Erases the adapter's security data, which restarts it. RM_STATUS_ERROR_DOWNLOAD_IN_PROGRESS says that it has come
/// up again by itself, RM_STATUS_OK that it still needs a reset. A failure of the command is only traced.
RM_STATUS ZeroizeSecurityData(uint32_t board);

} // namespace rized
