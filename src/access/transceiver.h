// Reading and decoding the SFF-8472 pages of a port's optical transceiver.
#pragma once

#include <rized/transceiver.h>

#include <span>

namespace rized {

using SffPage = std::span<uint8_t, RM_SFF_PAGE_SIZE>;

/// Fills the pages that can be read, with their 16-bit fields in host order, and decodes them. A converged function
/// delivers only the first 128 bytes of each. RM_STATUS_ERROR, with nothing written, when neither can be read.
RM_STATUS BFS_ReadLmsd(uint32_t board, SffPage pageA0, SffPage pageA2, LmsdInfo& info);

} // namespace rized
