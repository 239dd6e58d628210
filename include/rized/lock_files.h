/*
 * Lock files, with which the processes of a host take turns at updating one of its files.
 *
 * Unlike the rest of the interface, these functions answer 1 for success. They need no LRM_InitLib. A null name or
 * descriptor pointer gives RM_STATUS_ERROR_ARG, which is a failure too.
 */
#ifndef RIZED_LOCK_FILES_H
#define RIZED_LOCK_FILES_H

#include <rized/types.h>

#define RM_LOCK_FAILED 0u
#define RM_LOCK_DONE 1u

RIZED_BEGIN_DECLS

/**
 * Opens the lock file "/usr/sbin/qvmanager/misc/NAME.sem", creating it and its directory when they are missing; a
 * file that is missing behind a link of root's is created where the link points. The caller gives the descriptor back
 * with RM_closeSemaphore.
 *
 * @return RM_LOCK_DONE; RM_LOCK_FAILED, without waiting, when the file cannot be opened, is no regular file (a link is
 *         followed only if root made it) or has a second name; RM_STATUS_ERROR_DUMP_CREATE (33) when the directory
 *         cannot be created.
 */
RIZED_API uint32_t RM_createSemaphore(uint32_t unused, const char* name, int* descriptor);

/**
 * Takes the lock. It never waits on another holder, but tries five times, with a second's pause after each failure.
 *
 * @return RM_LOCK_DONE, or RM_LOCK_FAILED after the fifth failed attempt and its pause, about five seconds after the
 *         call.
 */
RIZED_API uint32_t RM_acquireSemaphore(int descriptor);

/** Lets go of the lock: RM_LOCK_DONE or RM_LOCK_FAILED. */
RIZED_API uint32_t RM_releaseSemaphore(int descriptor);

/** Closes the lock file. Always RM_LOCK_DONE. */
RIZED_API uint32_t RM_closeSemaphore(int descriptor);

RIZED_END_DECLS

#endif
