// The entry points for profiles and the port configuration.
#include "cnaconfig/profiles/profiles.h"

#include "api/frames.h"
#include "cnaconfig/profiles/port_config.h"

using namespace rized;

RM_STATUS LRM_ListProfiles(HBA_NAME port, RM_PROFILE_LIST* list)
{
    return list == nullptr ? RM_STATUS_ERROR_NO_MEMORY : guarded([&] { return CRM_ListProfiles(port, *list); });
}

RM_STATUS LRM_GetProtocolInfo(HBA_NAME port, RM_PROTOCOL_INFO* info)
{
    // The backend traces its name before it refuses a null record.
    return guarded([&] { return CRM_GetProtocolInfo(port, info); });
}

RM_STATUS LRM_SetPortProtocols(HBA_NAME port, const RM_PORT_PROTOCOLS* protocols, uint32_t profileId)
{
    return guarded([&] { return CRM_SetPortProtocols(port, protocols, profileId); });
}

RM_STATUS LRM_GetAdapterPortConfig(HBA_NAME port, RM_ADAPTER_PORT_CONFIG* config)
{
    return logged(__func__, {config}, [&] { return CRM_GetAdapterPortConfig(port, *config); });
}

RM_STATUS LRM_SetAdapterPortConfig(HBA_NAME port, const RM_ADAPTER_PORT_CONFIG* config)
{
    return logged(__func__, {config}, [&] { return CRM_SetAdapterPortConfig(port, *config); });
}

RM_STATUS LRM_SetAdapterPortConfigDefaults(HBA_NAME port)
{
    return logged(__func__, [&] { return CRM_SetAdapterPortConfigDefaults(port); });
}
