// The ports that the diagnostics know, and which of them take tests.
#pragma once

#include <rized/types.h>

#include <cstdint>
#include <vector>

namespace rized {

inline constexpr uint32_t kDiagnosticVersion = 4;

struct DiagnosticPort {
    HBA_NAME name;
    int board;
    bool available;
};

/// Every local port, by board number. The first call makes the list; a port that appears later is never added.
const std::vector<DiagnosticPort>& diagnosticPorts();

/// The port's row of that list, or null.
const DiagnosticPort* findDiagnosticPort(HBA_NAME name);

} // namespace rized
