// Telling the kinds of port apart by their capability tags.
#include "queries/attributes/port_kind.h"

#include "frame/capability.h"

#include <rized/attribute_ids.h>
#include <rized/model.h>

#include <array>

namespace rized {
namespace {

struct KindTag {
    HbaFeatureTag tag;
    PortKind kind;
};

constexpr std::array kConvergedKinds{
    KindTag{RM_FEATURE_IZ_ISCSI, PortKind::Iscsi},
    KindTag{RM_FEATURE_IZ_NIC, PortKind::Nic},
    KindTag{RM_FEATURE_IZ_FCOE, PortKind::Fcoe},
};

} // namespace

IdentifiedPort identifyAndRefresh(HBA_NAME port, uint32_t scope)
{
    IdentifiedPort identified;
    for (const KindTag& candidate : kConvergedKinds) {
        uint32_t value = 0;
        const RM_STATUS status = _IntGetHBAFeature(port, candidate.tag, &value);
        if (identified.status == RM_STATUS_OK)
            identified.status = status;
        if (status == RM_STATUS_OK && value == 1) {
            identified.kind = candidate.kind;
            TvnRefreshCNAAttrs(port, scope); // after a failure the model still has the older values
            break;
        }
    }
    return identified;
}

uint32_t phyType(HBA_NAME port)
{
    return hasCapability(port, RM_FEATURE_IZ_10GBASE_T) ? RM_PHY_TYPE_10GBASE_T : RM_PHY_TYPE_OTHER;
}

} // namespace rized
