// Entry points for the FIP settings and forwarders of an FCoE function.
#include "api/frames.h"
#include "cnaconfig/fcoe/settings.h"

using namespace rized;

RM_STATUS LRM_CNA_FCOE_GetFIPParams(HBA_NAME port, RM_FCOE_FIP_PARAMS* params)
{
    return logged(__func__, {params}, [&] { return TVN_CNA_FCOE_GetFIPParams(port, *params); });
}

RM_STATUS LRM_CNA_FCOE_SetFIPParams(HBA_NAME port, const RM_FCOE_FIP_PARAMS* params)
{
    return logged(__func__, {params}, [&] { return TVN_CNA_FCOE_SetFIPParams(port, *params); });
}

RM_STATUS LRM_CNA_FCOE_GetFCFConnectList(HBA_NAME port, RM_FCOE_FCF_CONNECT_LIST* list)
{
    return logged(__func__, {list}, [&] { return TVN_CNA_FCOE_GetFCFConnectList(port, *list); });
}

RM_STATUS LRM_CNA_FCOE_SetFCFConnectList(HBA_NAME port, RM_FCOE_FCF_CONNECT_LIST* list)
{
    return logged(__func__, {list}, [&] { return TVN_CNA_FCOE_SetFCFConnectList(port, *list); });
}

RM_STATUS LRM_CNA_FCOE_GetFcfList(HBA_NAME port, RM_FCOE_FCF_LIST* list)
{
    return logged(__func__, {list}, [&] { return TVN_CNA_FCOE_GetFcfList(port, *list); });
}
