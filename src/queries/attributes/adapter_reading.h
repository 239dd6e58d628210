// What the adapter and discovery blocks read from a Fibre Channel port or an FCoE function in one exchange.
#pragma once

#include "access/identity.h"
#include "frame/hba_name.h"
#include "queries/attributes/port_kind.h"
#include "queries/attributes/rows.h"

#include <string>

namespace rized {

struct AdapterReading {
    HBA_ADAPTERATTRIBUTES adapter{};
    HBA_PORTATTRIBUTES port{};
    HBA_HANDLE handle = 0; ///< closed by now; for the log
    uint32_t family = 0;
    uint32_t temperature = 0;
    bool stopped = false; ///< at its critical temperature
    std::optional<PciIds> pciIds;
    uint32_t targetMode = 0;
};

/// What both blocks say of the vital product data.
inline constexpr std::array kVpd{
    fcText(RM_ATTR_VPD_MODEL),
    fcText(RM_ATTR_VPD_PROGRAM_TYPES),
    fcText(RM_ATTR_VPD_PORT_NUMBER),
};

enum class PortStateWanted { AsReported, WithLinkDownSetting };

RM_STATUS readAdapter(HBA_NAME port, PortKind kind, const char* caller, PortStateWanted state, AdapterReading& reading);

/// The host's node name.
std::string hostName();

} // namespace rized
