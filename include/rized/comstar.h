/* The counters of a target port that serves the COMSTAR framework. */
#ifndef RIZED_COMSTAR_H
#define RIZED_COMSTAR_H

#include <rized/types.h>

/** The library carries these values without interpreting them. */
typedef struct RM_COMSTAR_PORT_STATISTICS {
    uint8_t version;
    uint8_t reserved[7];
    uint64_t firstCounters[16];
    uint64_t secondCounters[16];
    uint64_t thirdCounters[7];
    uint32_t values[16];
} RM_COMSTAR_PORT_STATISTICS;
RIZED_ASSERT_OFFSET(RM_COMSTAR_PORT_STATISTICS, firstCounters, 8);
RIZED_ASSERT_OFFSET(RM_COMSTAR_PORT_STATISTICS, secondCounters, 136);
RIZED_ASSERT_OFFSET(RM_COMSTAR_PORT_STATISTICS, thirdCounters, 264);
RIZED_ASSERT_OFFSET(RM_COMSTAR_PORT_STATISTICS, values, 320);
RIZED_ASSERT_SIZE(RM_COMSTAR_PORT_STATISTICS, 384);

RIZED_BEGIN_DECLS

/**
 * Linux has no source for these counters, so the record is never written.
 *
 * Returns RM_STATUS_ERROR_ARG for a null record, RM_STATUS_ERROR_INVALID_HANDLE for a name that is no Fibre Channel
 * port or FCoE function, else RM_STATUS_ERROR_TARGET_MODE.
 */
RIZED_API RM_STATUS LRM_GetComstarPortStatistics(HBA_NAME port, RM_COMSTAR_PORT_STATISTICS* statistics);

/** Copies a record that the adapter access library filled, all but its reserved bytes. Does nothing with a null one. */
RIZED_API void CRM_XfrNqdComstarPortStatistics(RM_COMSTAR_PORT_STATISTICS* destination,
                                               const RM_COMSTAR_PORT_STATISTICS* source);

/**
 * Copies a record between host order and the big-endian order of the remote transport. The two may be one; a null one
 * does nothing.
 */
RIZED_API void CRM_XfrRMComstarPortStatistics(RM_COMSTAR_PORT_STATISTICS* destination,
                                              const RM_COMSTAR_PORT_STATISTICS* source);

RIZED_END_DECLS

#endif
