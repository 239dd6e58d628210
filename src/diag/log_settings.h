// The event-log settings of a converged controller's firmware modules. <rized/firmware_log.h> lists the statuses.
#pragma once

#include "cnatree/firmware_logs.h"

#include <rized/firmware_log.h>

namespace rized {

/// After a failure in one module, those before it stay filled.
RM_STATUS Dump_Get_WQ_EventLogConfigDataAll(HBA_NAME port, RM_WQ_EVENT_LOG_CONFIG_DATA& config);

RM_STATUS Dump_Set_WQ_EventLogConfigDataModule(HBA_NAME port, RM_WQ_EVENT_LOG_MODULE& module);
RM_STATUS Dump_Set_WQ_EventLogTraceLevel(HBA_NAME port, uint32_t traceLevel, const MalLoggingSwitches& switches);
RM_STATUS Dump_Set_WQ_DefaultLoggingConfig(HBA_NAME port);

} // namespace rized
