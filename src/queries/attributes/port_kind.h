// Which kind of port a name stands for, and so where its attributes come from.
#pragma once

#include <rized/status.h>

#include <cstdint>

namespace rized {

enum class PortKind { FibreChannel, Fcoe, Iscsi, Nic };

/// Read through the HBA API.
constexpr bool speaksFibreChannel(PortKind kind)
{
    return kind == PortKind::FibreChannel || kind == PortKind::Fcoe;
}

/// Read from the model of the converged adapters. An FCoE function is both.
constexpr bool isConverged(PortKind kind)
{
    return kind != PortKind::FibreChannel;
}

struct IdentifiedPort {
    PortKind kind = PortKind::FibreChannel; ///< also for a name that no port has
    RM_STATUS status = RM_STATUS_OK;        ///< of the first capability question that failed
};

/// Tells the kind, and has the model refresh a converged function with that RM_REFRESH_* scope.
IdentifiedPort identifyAndRefresh(HBA_NAME port, uint32_t scope);

/// An RM_PHY_TYPE_* value.
uint32_t phyType(HBA_NAME port);

} // namespace rized
