// LUN masking and rescanning, which the Linux driver leaves to the kernel.
#pragma once

#include <rized/types.h>

namespace rized {

/// What every masking operation answers: RM_STATUS_ERROR_TARGET_MODE or RM_STATUS_ERROR_NOT_SUPPORTED.
RM_STATUS refuseLunMasking(HBA_NAME port);

} // namespace rized
