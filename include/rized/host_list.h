/*
 * The list of remote hosts, hbahosts.lst in the install directory: an address and a host name on each line.
 *
 * Both calls wait for the list's lock, which all processes share. They answer RM_STATUS_OK, RM_STATUS_ERROR_ARG for a
 * null name before the lock, or RM_STATUS_ERROR for any failure of the lock or the file; the list is then as it was.
 * When the list is rewritten, the lines that hold no entry are dropped, except for comments of seven characters or
 * more.
 */
#ifndef RIZED_HOST_LIST_H
#define RIZED_HOST_LIST_H

#include <rized/ip_address.h>
#include <rized/types.h>

RIZED_BEGIN_DECLS

/**
 * Adds a host, in place of any entry with its address or its name. A name that holds a line end, or makes the line
 * longer than 1,023 characters, is refused.
 */
RIZED_API RM_STATUS CRM_AddOrReplaceHostInHostFile(RM_IP_INFO address, const char* name);

/** Removes every entry with this address or this name. An empty name matches nothing by itself. */
RIZED_API RM_STATUS CRM_RemoveHostInHostFile(RM_IP_INFO address, const char* name);

RIZED_END_DECLS

#endif
