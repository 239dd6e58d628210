// The capability answers of converged functions. They are worked out for each question, and some ask the adapter.
#pragma once

#include "base/bytes.h"

#include <rized/features.h>

namespace rized {

class CTvnCNAMgmt;

// Both give RM_STATUS_ERROR_NOT_TAVRIN_PORT for a name that is no converged function.
RM_STATUS GetCNAFeature(CTvnCNAMgmt& manager, HBA_NAME name, HbaFeatureTag tag, uint32_t& value);
RM_STATUS GetCNAFeatureList(CTvnCNAMgmt& manager, HBA_NAME name, ByteSpan list);

} // namespace rized
