// Writing a whole configuration region from a file.
#pragma once

#include <rized/types.h>

#include <string>

namespace rized {

/// Writes as many bytes from the start of the file as the region has. kNoSuchConfigRegion with the region's number,
/// kFileOpenFailed, kFileReadFailed, kEndOfFile, or the mailbox's status.
RM_STATUS LoadConfigImage(uint32_t board, const std::string& path, uint32_t region);

} // namespace rized
