// The entry points for the event-log settings of converged controllers.
#include <rized/firmware_log.h>

#include "api/frames.h"
#include "diag/log_settings.h"

using namespace rized;

RM_STATUS LRM_Get_WQ_EventLogConfigDataAll(HBA_NAME port, RM_WQ_EVENT_LOG_CONFIG_DATA* config)
{
    return direct({config}, [&] { return Dump_Get_WQ_EventLogConfigDataAll(port, *config); });
}

RM_STATUS LRM_Set_WQ_EventLogConfigDataModule(HBA_NAME port, RM_WQ_EVENT_LOG_MODULE* module)
{
    return direct({module}, [&] { return Dump_Set_WQ_EventLogConfigDataModule(port, *module); });
}

RM_STATUS LRM_Set_WQ_EventLogTraceLevel(HBA_NAME port, uint32_t traceLevel, uint32_t switch1, uint32_t switch2,
                                        uint32_t switch3, uint32_t switch4)
{
    const MalLoggingSwitches switches{switch1 != 0, switch2 != 0, switch3 != 0, switch4 != 0};
    return guarded([&] { return Dump_Set_WQ_EventLogTraceLevel(port, traceLevel, switches); });
}

RM_STATUS LRM_Set_WQ_DefaultLoggingConfig(HBA_NAME port)
{
    return guarded([&] { return Dump_Set_WQ_DefaultLoggingConfig(port); });
}
