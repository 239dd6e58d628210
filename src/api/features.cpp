// The entry points of <rized/features.h>.

#include <rized/features.h>

RM_STATUS LRM_GetHBAFeature(HBA_NAME name, HbaFeatureTag tag, uint32_t* value)
{
    return _IntGetHBAFeature(name, tag, value);
}

RM_STATUS LRM_GetHBAFeatureList(HBA_NAME name, uint32_t length, uint8_t* list)
{
    return _IntGetHBAFeatureList(name, length, list);
}
