// The builders of the attribute blocks. Each appends to an empty block.
//
// For a Fibre Channel port or an FCoE function they take the port's semaphore, so the caller must not hold it. They
// return RM_STATUS_ERROR_WWN_NOT_FOUND, RM_STATUS_ERROR_BUSY or a status of the HBA API when the port cannot be read,
// and RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE when the block is full.
#pragma once

#include "queries/attributes/block.h"

#include <rized/types.h>

namespace rized {

/// The block of an overheated adapter ends early, with RM_STATUS_ERROR_ADAPTER_STOPPED.
RM_STATUS buildHbaAttributes(HBA_NAME port, AttrBlockWriter& block);

/// The block is complete also when the status is RM_STATUS_ERROR_ADAPTER_STOPPED.
RM_STATUS buildDiscoveryAttributes(HBA_NAME port, AttrBlockWriter& block);

RM_STATUS buildPortAttributes(HBA_NAME port, AttrBlockWriter& block);

/// `extended` adds the counters from RM_ATTR_STAT_LINK_INFO on.
RM_STATUS buildPortStatistics(HBA_NAME port, AttrBlockWriter& block, bool extended);

/// The same counters of a Fibre Channel port, under the RM_FDMI_STAT_* codes.
RM_STATUS buildFdmiStatistics(HBA_NAME port, AttrBlockWriter& block, bool extended);

RM_STATUS buildServerAttributes(AttrBlockWriter& block);

/// The port's state, and for a converged function that of its physical port.
RM_STATUS TvnCNAGetPortState(HBA_NAME port, AttrBlockWriter& block);

} // namespace rized
