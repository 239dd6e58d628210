// What surrounds an operation on the FCoE ASIC: the test for a board that has one, and maintenance mode.
#pragma once

#include <rized/features.h>
#include <rized/status.h>

namespace rized {

/// Whether the board is a Gorvik port that does not deny the capability.
bool offersAsicFeature(uint32_t board, HbaFeatureTag tag);

/// Keeps the ASIC in maintenance mode unless the Fibre Channel port is online: a live link is not disturbed.
class [[nodiscard]] MaintenanceBracket {
public:
    explicit MaintenanceBracket(uint32_t board);
    MaintenanceBracket(const MaintenanceBracket&) = delete;
    MaintenanceBracket& operator=(const MaintenanceBracket&) = delete;

    /// A failure to return to normal mode is not reported.
    ~MaintenanceBracket();

    RM_STATUS status() const { return status_; }

private:
    RM_STATUS SetPelkoModeForCmd();

    uint32_t board_;
    bool modeChanged_ = false;
    RM_STATUS status_;
};

/// The status of `operation()`, run inside the bracket; or why the bracket could not be entered.
template <typename Operation>
RM_STATUS inMaintenanceBracket(uint32_t board, Operation&& operation)
{
    const MaintenanceBracket bracket{board};
    return bracket.status() == RM_STATUS_OK ? operation() : bracket.status();
}

} // namespace rized
