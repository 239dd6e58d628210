// The attributes that can be changed.
#pragma once

#include "base/bytes.h"

#include <rized/attribute_ids.h>
#include <rized/types.h>

namespace rized {

/// Hands a 32-bit value to the operation that changes that setting. RM_STATUS_ERROR_ARG for any other code or length.
RM_STATUS LocalSetAdapterAttribute(HBA_NAME port, AttrId id, ByteView value);

} // namespace rized
