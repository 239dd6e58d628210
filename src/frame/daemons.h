// The daemons that the library works beside.
#pragma once

#include <rized/status.h>

#include <sys/types.h>

#include <cstdint>

namespace rized {

/// The process id of the converged-adapter daemon; 0 when it is not running.
pid_t GetQunaPid();

/// The process id of the remote-management server; 0 when it is not running.
pid_t GetViVerivaPid();

/// The process id of a running command-line tool, whoever started it; 0 when there is none.
pid_t GetAdpCliPid();

enum class QunaSynch {
    RebuildModel,  ///< until the model can be built anew
    WaitForBoards, ///< until the model counts a board
};

/// Waits about 20 seconds for a daemon that has just started; RM_STATUS_ERROR when the time runs out.
/// `boardCount` is written only by WaitForBoards.
RM_STATUS SynchWithQuna(QunaSynch mode, uint32_t& boardCount);

} // namespace rized
