// The counters of a COMSTAR target port, and their converters.
#include "queries/comstar.h"

#include "base/bytes.h"
#include "frame/guarded.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

template <typename Convert>
void convertFields(RM_COMSTAR_PORT_STATISTICS& to, const RM_COMSTAR_PORT_STATISTICS& from, Convert convert)
{
    to.version = from.version;
    std::ranges::transform(from.firstCounters, to.firstCounters, convert);
    std::ranges::transform(from.secondCounters, to.secondCounters, convert);
    std::ranges::transform(from.thirdCounters, to.thirdCounters, convert);
    std::ranges::transform(from.values, to.values, convert);
}

} // namespace

RM_STATUS CRM_GetComstarPortStatistics(uint32_t /*board*/, RM_COMSTAR_PORT_STATISTICS& /*statistics*/)
{
    return RM_STATUS_ERROR_TARGET_MODE;
}

} // namespace rized

using namespace rized;

void CRM_XfrNqdComstarPortStatistics(RM_COMSTAR_PORT_STATISTICS* destination, const RM_COMSTAR_PORT_STATISTICS* source)
{
    if (anyNull({destination, source}))
        return;
    convertFields(*destination, *source, [](auto value) { return value; });
}

void CRM_XfrRMComstarPortStatistics(RM_COMSTAR_PORT_STATISTICS* destination, const RM_COMSTAR_PORT_STATISTICS* source)
{
    if (anyNull({destination, source}))
        return;
    if (kHostIsBigEndian)
        *destination = *source;
    else
        convertFields(*destination, *source, [](auto value) { return byteSwap(value); });
}
