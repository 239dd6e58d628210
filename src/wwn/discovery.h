// The names in use on the SAN, as the local ports see them.
#pragma once

#include "wwn/log_file.h"
#include "wwn/record.h"

#include <atomic>
#include <vector>

namespace rized {

struct CTvnWWNDisco {
    HBA_NAME name{};
    uint32_t portType = HBA_PORTTYPE_UNKNOWN; ///< of the port that gave the name
    bool isPortName = false;
    uint32_t board = kUnsetBoard; ///< through which it was seen; unset for a fabric's name

    /// With its quotation marks.
    std::string getPortTypeString() const;
};

using DiscoveredNames = std::vector<CTvnWWNDisco>;

/// Adds the port, node and fabric names that a board sees, until `stop` is set. A board that is busy or cannot be
/// opened adds none.
void discoverNames(uint32_t board, const std::atomic<bool>& stop, DiscoveredNames& names, LogFile& log);

/// Whether the new WWPN is among the names, other than those seen through `board` itself.
bool isInUseOnSan(const DiscoveredNames& names, uint32_t board, const WwnPair& wanted, LogFile& log);

} // namespace rized
