// The logs of the FCoE ASIC, as they follow the response code in its replies.
#pragma once

#include "core/state.h"

namespace sim {

uint32_t asicLogConfigSize(const Json& asic);
uint32_t asicPanicLogSize(const Json& asic);

Bytes asicLogConfig(const Json& asic);
Bytes asicLogData(const Json& log);
Bytes asicPanicLog(const Json& asic);

} // namespace sim
