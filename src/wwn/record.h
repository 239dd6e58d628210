// Everything that the name manager knows about one board. The manager's lock guards it.
#pragma once

#include "access/names.h"

#include <rized/status.h>
#include <rized/wwn.h>

#include <optional>
#include <string>

namespace rized {

/// The change that waits for a reboot. The values are stored in the state file.
enum class PendingChange : uint32_t { None = 0, Volatile = 1, NonVolatile = 2 };

enum class NameKind { Volatile, NonVolatile, Manufacturer, All };

struct ChangeRequest {
    WwnPair names;
    uint16_t type = RM_WWN_CHANGE_NON_VOLATILE;
};

struct ChangeResult {
    RM_STATUS status = RM_STATUS_OK;
    RM_WWN_STATUS detail = RM_WWN_STATUS_NONE;
};

inline constexpr uint32_t kUnsetBoard = 0xFFFFFFFF;

struct CTvnWWN {
    // What the state file keeps.
    uint32_t board = kUnsetBoard;
    WwnPair current;
    WwnPair volatileNames;
    WwnPair nonVolatile;
    WwnPair original;   ///< from the factory
    WwnPair configured; ///< of the pending change
    PendingChange pending = PendingChange::None;
    bool volatileSupported = false;
    bool runningVolatile = false;

    // Which names were read from the adapter.
    bool volatileValid = false;
    bool nonVolatileValid = false;
    bool originalValid = false;
    bool initialized = false; ///< all three, without a failure

    bool available = true;
    bool rebootNeeded = true;
    bool restartNeeded = false;
    uint32_t jxiMode = 3;
    /// The adapter took a change that the state file does not hold yet, or could not be made to hold: what the file
    /// says of this board is older than what the record says.
    bool unstored = false;
    /// The record was filled from the adapter while the state file stood but could not be read: what the file says of
    /// this board, such as a change that waits, is not known, so the record is never stored over it.
    bool unmerged = false;

    // The hand-over: a caller submits `request`, the worker replaces it with `result`, and the next call collects that.
    std::optional<ChangeRequest> request;
    std::optional<ChangeResult> result;

    /// Reads names from the adapter. The status is that of the last read alone; the flags tell what the record holds.
    RM_STATUS FillObject(NameKind kind);

    /// Finds out by trying whether the board can run volatile names.
    void VolatileTraining();

    /// Whether the WWPN is one of this board's. The names of a pending change do not count.
    bool CheckExisting(HBA_NAME wwpn) const;

    /// False when a name is all zeros or all ones.
    static bool CheckFormat(const WwnPair& names);

    /// The same port: the same board, running with the same WWPN.
    bool operator==(const CTvnWWN& other) const { return board == other.board && current.wwpn == other.current.wwpn; }
    /// Another board. A board that runs with a new name is neither equal nor unequal to its old record.
    bool operator!=(const CTvnWWN& other) const { return board != other.board; }
};

/// The status for a result of ReadAdapterWWN or ChangeAdapterWWN.
RM_STATUS statusOfAdapterResult(uint32_t result);

/// Fourteen lines, for the debug log.
std::string toString(const CTvnWWN& record);

} // namespace rized
