// The JXI-3 commands for the link, the rings and the memory partition. The caller holds the port's semaphore.
//
// Each gives the status of IssueMboxWithRetry; a failure is noted in gErrorData and leaves the output alone. Inputs
// and outputs are the words of the block from its word 1 on.
#pragma once

#include <rized/types.h>

#include <array>

namespace rized {

RM_STATUS InitLink(uint32_t board, const std::array<uint32_t, 2>& params);
RM_STATUS DownLink(uint32_t board);
RM_STATUS ConfigLink(uint32_t board, const std::array<uint32_t, 8>& params);
RM_STATUS ConfigRing(uint32_t board, const std::array<uint32_t, 2>& ring);
RM_STATUS ResetRing(uint32_t board);
RM_STATUS PartJxim(uint32_t board, std::array<uint32_t, 10>& partition);
RM_STATUS ReadConfig(uint32_t board, std::array<uint32_t, 11>& config);
RM_STATUS ReadRconfig(uint32_t board, std::array<uint32_t, 12>& config);
RM_STATUS ReadXri(uint32_t board, std::array<uint32_t, 8>& exchange);

} // namespace rized
