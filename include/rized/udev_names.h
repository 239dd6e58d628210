/*
 * The names that udev gives to devices, as two scripts of the install directory report them. A null pointer gives
 * RM_STATUS_ERROR_ARG before any script runs.
 */
#ifndef RIZED_UDEV_NAMES_H
#define RIZED_UDEV_NAMES_H

#include <rized/types.h>

/** A buffer of this size holds any answer with its terminating zero. */
#define RM_UDEV_NAME_SIZE 256

RIZED_BEGIN_DECLS

/**
 * Runs get_udev_name.pl, waits for it, and adds the pairs that it lists to the table of find_udev_name. A name that is
 * in the table already keeps its value.
 *
 * Returns RM_STATUS_OK, RM_STATUS_ERROR when a line was unusable (the pairs before it are kept), or
 * RM_STATUS_ERROR_FILE_NOT_FOUND when the list cannot be opened.
 */
RIZED_API RM_STATUS establish_udev_hash_table(void);

/**
 * Looks `name` up in the table, which the first call of the process fills. `name` is turned to lower case in place;
 * `value` needs RM_UDEV_NAME_SIZE bytes.
 *
 * Returns RM_STATUS_OK, or RM_STATUS_ERROR when there is no usable value.
 */
RIZED_API RM_STATUS find_udev_name(char* name, char* value);

/**
 * Runs the script get_udev_name for one device, waits for it, and copies the first line of its output, line feed
 * included, into `answer`, which needs RM_UDEV_NAME_SIZE bytes.
 *
 * Returns RM_STATUS_OK, RM_STATUS_ERROR for a name that is empty, longer than 15 characters or holds a '/',
 * RM_STATUS_ERROR_READING_FILE when the script said nothing, or RM_STATUS_ERROR_FILE_NOT_FOUND when its output could
 * not be stored in the repository directory.
 */
RIZED_API RM_STATUS get_udev_name(const char* deviceName, char* answer);

RIZED_END_DECLS

#endif
