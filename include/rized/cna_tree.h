/*
 * Direct access to the management tree of the converged adapters, for maintenance tools. The tree is made of groups,
 * properties whose values are texts, and actions. Any failure of the management library, or of its daemon, gives
 * RM_STATUS_ERROR_MAL. Every function here waits for its turn at that library, and for the adapter.
 *
 * A path names a node by the names from the root down to it, each after a slash or a backslash, such as
 * "/Wavebreaker0/SerialNumber". A malformed path gives RM_STATUS_ERROR_ARG, and a name that does not exist
 * RM_STATUS_ERROR_TARGET_NOT_FOUND. A null `size` or `treeStatus` gives RM_STATUS_ERROR_ARG.
 */
#ifndef RIZED_CNA_TREE_H
#define RIZED_CNA_TREE_H

#include <rized/types.h>

RIZED_BEGIN_DECLS

/** Names one node of the tree; 0 is the root. The listing commands of LRM_MalTest print tags. */
typedef uint32_t QunaTag;

/**
 * Copies the value of the property at `path`, with its terminator, into the `*size` bytes at `value`.
 *
 * If it does not fit, the status is RM_STATUS_ERROR_MORE_DATA and `*size` receives the room needed. A null `path` or
 * `value`, or a size of 0, gives RM_STATUS_ERROR_ARG. `*treeStatus` receives the management library's own code for a
 * failed read, and otherwise 0.
 */
RIZED_API RM_STATUS RM_GetQunaPropValFromPath(const char* path, char* value, uint32_t* size, uint32_t* treeStatus);

/**
 * Writes the `length` characters at `value` to the property at `path`.
 *
 * A null `path` or `value`, or a length of 0, gives RM_STATUS_ERROR_ARG. `*treeStatus` receives the management
 * library's own code for a failed write, and otherwise 0.
 */
RIZED_API RM_STATUS RM_SetQunaPropValFromPath(const char* path, const char* value, uint32_t length,
                                              uint32_t* treeStatus);

/**
 * Runs the action at `path` with up to six `arguments` of the form name=value, which are left unchanged.
 *
 * Names are matched to the action's parameters without regard to case, and unknown ones are ignored. A value ends at
 * a second "=", or after 255 characters. The name of a file that the action reads or writes ends at a second "=" as
 * any value does, so that "FileName=a=b" names the file a; it is never cut at a length, as that would name another
 * file: a longer one gives RM_STATUS_ERROR_ARG. The management library never opens that name itself: it
 * reads a copy of the file that was read through root's links alone, or writes a file that is then moved onto the
 * name; a file that cannot be read so, or a name where nothing can be made, gives RM_STATUS_ERROR_MAL with the
 * library's code for a file that cannot be opened. A malformed argument, more arguments than the action has parameters,
 * or a missing required one gives RM_STATUS_ERROR_ARG, and so does a null `path`, or a null `arguments` with a count
 * above 0. `*treeStatus` receives the management library's own status of the action. If the node has no parameter list,
 * that library's status is the result.
 */
RIZED_API RM_STATUS RM_DoQunaActionFromPath(const char* path, uint32_t argumentCount, char* const* arguments,
                                            uint32_t* treeStatus);

/**
 * Switches VN-Tag on (`enable` 1) or off (0) on the physical port whose tag is `port`.
 *
 * Returns RM_STATUS_REBOOT_REQUIRED when `enable` differs from the previous state, RM_STATUS_OK when it does not, and
 * RM_STATUS_ERROR_COMMAND_UNSUPPORTED for a port without VN-Tag.
 */
RIZED_API RM_STATUS MAL_SetVNTagState(QunaTag port, uint32_t enable);

/**
 * Runs one numbered command of the tree console, which prints its reports on standard output; docs/tree-console.md
 * lists the commands.
 *
 * `port` is not used: a command works on the node whose tag `a1` gives. Any of the six texts may be null. Numbers are
 * decimal, or hexadecimal after "0x". Returns the status of the command's operation, RM_STATUS_ERROR_ARG for an
 * unknown command, RM_STATUS_ERROR_BAD_PARAMETER_NAME for a property that the command cannot set,
 * RM_STATUS_ERROR_PARAMETER_VALUE for a malformed address, or RM_STATUS_ERROR_ILLEGAL_INDEX.
 */
RIZED_API RM_STATUS LRM_MalTest(HBA_NAME port, uint32_t command, const char* a1, const char* a2, const char* a3,
                                const char* a4, const char* a5, const char* a6);

RIZED_END_DECLS

#endif
