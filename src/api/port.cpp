// Entry points for a port's transceiver and product data, and for switching it.
#include "access/vpd.h"
#include "api/frames.h"
#include "cnaconfig/port/fru_vpd.h"
#include "cnaconfig/port/switching.h"
#include "cnaconfig/port/transceiver.h"

using namespace rized;

RM_STATUS LRM_GetSffData(HBA_NAME port, SffData* data, uint32_t* size)
{
    return direct({data, size}, [&] { return CRM_GetSffData(port, data, *size); });
}

RM_STATUS LRM_GetVPD(HBA_NAME port, uint8_t* buffer, uint32_t* length)
{
    return direct({buffer, length}, [&] { return CRM_GetVPD(port, {buffer, *length}, *length); });
}

RM_STATUS LRM_GetVPDV2(HBA_NAME port, uint32_t kind, uint8_t* buffer, uint32_t* length)
{
    if (kind != RM_VPD_KIND_FRU)
        return LRM_GetVPD(port, buffer, length);
    return direct({buffer, length}, [&] { return CRM_GetFRUVPD(port, {buffer, *length}, *length); });
}

RM_STATUS LRM_SetPortEnabled(HBA_NAME port, uint8_t enable, uint8_t* result)
{
    return logged(__func__, {result}, [&] { return CRM_SetPortEnabled(port, enable != 0, *result); });
}
