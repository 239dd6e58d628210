// The attribute block of a LUN.
#pragma once

#include "queries/attributes/block.h"
#include "queries/luns/lun.h"

namespace rized {

/// Leaves out what the LUN does not answer. Fails only for a port in target mode, and when the block is full.
RM_STATUS buildLunAttributes(const Lun& lun, AttrBlockWriter& block);

} // namespace rized
