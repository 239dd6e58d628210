// What the HBA API does not tell about an adapter, read through its mailboxes.
//
// Each reader takes the port's semaphore. It returns RM_STATUS_ERROR_INVALID_HANDLE for a name without a board and
// RM_STATUS_ERROR_BUSY; a field that cannot be read stays empty.
#pragma once

#include "access/jxi_config/settings.h"
#include "frame/hba_name.h"

#include <rized/status.h>
#include <rized/types.h>

#include <array>
#include <cstdint>
#include <string>

namespace rized {

/// Six bytes of address and two zeros.
using PaddedAddress = std::array<uint8_t, 8>;

/// Of a JXI-2 or JXI-3 adapter.
struct AddlHbaAttributes {
    uint32_t tableValue = 0; ///< from the board's row of the adapter table
    std::string firmwareKind;
    std::string jxi1Firmware;
    std::string jxi2Firmware;
    std::string jxi3Firmware;
    PaddedAddress ieeeAddress{};
    uint32_t bootBiosState = 0; ///< as IsBootBiosEnabled answers
    std::string bootBiosVersion;
    std::string operationalFirmware;
    std::string kernel;
};

struct AddlHbaAttributesJXI4 {
    std::string serviceProcessorVersion;
    std::string serviceProcessorName;
    std::string ulpVersion;
    std::string ulpName;

    // Only with Jxi4Details::WithFlash.
    PaddedAddress ieeeAddress{}; ///< the address is all ones when it cannot be read
    std::string flashFirmware;
    std::string runningFirmware;
};

enum class Jxi4Details {
    RevisionOnly,
    WithFlash, ///< for a Fibre Channel port of a Brisko adapter
};

struct BootAttributesJXI4 {
    CntlAddlAttributes versions;
    uint8_t bootFlag = 0;
};

// `handle` is the caller's handle of the HBA API, open or not. It only appears in the log.

RM_STATUS getAddlHbaAttributes(HBA_NAME port, HBA_HANDLE handle, AddlHbaAttributes& attributes);
RM_STATUS getAddlHbaAttributesJXI4(HBA_NAME port, HBA_HANDLE handle, Jxi4Details details,
                                   AddlHbaAttributesJXI4& attributes);

/// Also returns the status of a controller command that fails.
RM_STATUS getBootAttributesJXI4(HBA_NAME port, HBA_HANDLE handle, BootAttributesJXI4& attributes);

} // namespace rized
