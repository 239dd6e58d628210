// The table of named semaphores, one for each port, shared with every process that loads the library.
// Take them through PortLock. The table is written only at start-up and is read without a lock.
#pragma once

#include "base/named_semaphore.h"

#include <rized/status.h>
#include <rized/types.h>

#include <string>

namespace rized {

/// A semaphore of root's that every process of the host shares, as NamedSemaphore::open gives it. What an account left
/// or mounted at its name is taken away, and the log says what that was.
NamedSemaphore openHostSemaphore(const std::string& name, unsigned value);

/// Opens a semaphore for each mapped port, numbered in the HBA API's order. Needs the board map.
void createHbaSemaphore();

/// Closes this process's handles; the semaphores stay in the system.
void closeHbaSemaphore();

void printSemaphoreTable();

// Each acquire waits at most three seconds and then gives RM_STATUS_ERROR_BUSY. An unknown name gives RM_STATUS_ERROR,
// a board without a semaphore RM_STATUS_ERROR_INVALID_HANDLE.

RM_STATUS acquireHbaSemaphore(HBA_NAME port);
RM_STATUS acquireHbaSemaphoreLong(HBA_NAME port);
RM_STATUS acquireHbaSemaphoreByBoardNumber(int board);
RM_STATUS acquireHbaSemaphoreByBoardNumberLong(int board);
RM_STATUS acquireAllAdapterSemaphores(HBA_NAME port);

RM_STATUS releaseHbaSemaphore(HBA_NAME port);
RM_STATUS releaseHbaSemaphoreLong(HBA_NAME port);
RM_STATUS releaseHbaSemaphoreByBoardNumber(int board);
RM_STATUS releaseHbaSemaphoreByBoardNumberLong(int board);
RM_STATUS releaseAllAdapterSemaphores(HBA_NAME port);

} // namespace rized
