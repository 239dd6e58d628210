/* The CEE, ETS and FIP settings that a Gorvik adapter keeps in its FCoE ASIC. The host passes most values on unread. */
#ifndef RIZED_GORVIK_H
#define RIZED_GORVIK_H

#include <rized/types.h>

typedef struct RM_ADDL_CEE_PARAMS {
    uint32_t version; /**< set to 1 by a read */
    uint8_t parameter1;
    uint32_t parameter2;
} RM_ADDL_CEE_PARAMS;
RIZED_ASSERT_OFFSET(RM_ADDL_CEE_PARAMS, parameter1, 4);
RIZED_ASSERT_OFFSET(RM_ADDL_CEE_PARAMS, parameter2, 8);
RIZED_ASSERT_SIZE(RM_ADDL_CEE_PARAMS, 12);

/** One set of priority groups. */
typedef struct RM_ETS_PG {
    uint32_t groupCount;
    uint8_t priorityBitmaps[8]; /**< the priorities of each group */
    uint8_t bandwidths[8];      /**< the share of each group, in percent */
} RM_ETS_PG;
RIZED_ASSERT_OFFSET(RM_ETS_PG, priorityBitmaps, 4);
RIZED_ASSERT_OFFSET(RM_ETS_PG, bandwidths, 12);
RIZED_ASSERT_SIZE(RM_ETS_PG, 20);

typedef struct RM_ETS_PG_INFO {
    uint32_t header[2];
    RM_ETS_PG sets[2];
    uint8_t values[8];
    uint8_t fixedList1[8]; /**< a read gives 1, 2 and zeros */
    uint8_t fixedList2[8]; /**< a read gives 2, 3, 3 and zeros */
} RM_ETS_PG_INFO;
RIZED_ASSERT_OFFSET(RM_ETS_PG_INFO, sets, 8);
RIZED_ASSERT_OFFSET(RM_ETS_PG_INFO, values, 48);
RIZED_ASSERT_OFFSET(RM_ETS_PG_INFO, fixedList2, 64);
RIZED_ASSERT_SIZE(RM_ETS_PG_INFO, 72);

/** FIP parameters. The library touches only the first 30 bytes. */
typedef struct RM_GORVIK_FIP_PARAMS {
    uint32_t version; /**< 1 */
    uint8_t mode;     /**< 0 or 1: which member of `layout` holds */
    union {
        struct {
            uint32_t value1;
            uint16_t value2;
        } mode0;
        struct {
            uint8_t name1[8];
            uint8_t name2[8];
            uint8_t value1; /**< a write turns 0 into 2 */
            uint8_t value2; /**< a write turns 0 into 2 */
            uint16_t readOnlyValue;
            uint16_t value3;
        } mode1;
    } layout;
} RM_GORVIK_FIP_PARAMS;
RIZED_ASSERT_OFFSET(RM_GORVIK_FIP_PARAMS, mode, 4);
RIZED_ASSERT_OFFSET(RM_GORVIK_FIP_PARAMS, layout.mode0.value2, 12);
RIZED_ASSERT_OFFSET(RM_GORVIK_FIP_PARAMS, layout.mode1.name1, 8);
RIZED_ASSERT_OFFSET(RM_GORVIK_FIP_PARAMS, layout.mode1.value3, 28);
RIZED_ASSERT_SIZE(RM_GORVIK_FIP_PARAMS, 32);

/** An FCoE forwarder that the port has seen. */
typedef struct RM_GORVIK_FCF_ENTRY {
    uint8_t mac[6];
    uint16_t value;
    uint8_t name1[8];
    uint8_t name2[8];
    uint32_t words[2];
    uint16_t halfWords[4];
} RM_GORVIK_FCF_ENTRY;
RIZED_ASSERT_OFFSET(RM_GORVIK_FCF_ENTRY, name1, 8);
RIZED_ASSERT_OFFSET(RM_GORVIK_FCF_ENTRY, words, 24);
RIZED_ASSERT_OFFSET(RM_GORVIK_FCF_ENTRY, halfWords, 32);
RIZED_ASSERT_SIZE(RM_GORVIK_FCF_ENTRY, 40);

typedef struct RM_GORVIK_FCF_LIST {
    uint32_t count; /**< in: the entries that the caller has room for; out: those written, or those needed */
    uint32_t value;
    RM_GORVIK_FCF_ENTRY entries[1]; /**< as many as the caller allocates */
} RM_GORVIK_FCF_LIST;
RIZED_ASSERT_OFFSET(RM_GORVIK_FCF_LIST, entries, 8);

RIZED_BEGIN_DECLS

/*
 * Each of these waits up to three seconds for the port and, unless it is online, keeps the ASIC in maintenance mode
 * meanwhile. They share these statuses:
 *
 *   RM_STATUS_ERROR                       the port stayed busy, or a command failed
 *   RM_STATUS_ERROR_ARG                   the record is null
 *   RM_STATUS_ERROR_INVALID_HANDLE        no local Fibre Channel or FCoE port has this name
 *   RM_STATUS_ERROR_HARDWARE_UNSUPPORTED  the ASIC does not run phase-2 firmware
 *   RM_STATUS_ERROR_COMMAND_UNSUPPORTED   not a Gorvik port
 */

/** Reads the two additional CEE parameters. */
RIZED_API RM_STATUS LRM_CEE_GetAddlParams(HBA_NAME port, RM_ADDL_CEE_PARAMS* params);

/** Reads both sets of ETS priority groups. */
RIZED_API RM_STATUS LRM_GetEtsPgInfo(HBA_NAME port, RM_ETS_PG_INFO* info);

/**
 * Sets the ETS priority groups.
 *
 * @retval RM_STATUS_ERROR_ARG  unless there are three groups, their bandwidths add up to 100 and no priority is in all
 */
RIZED_API RM_STATUS LRM_SetEtsPgInfo(HBA_NAME port, const RM_ETS_PG* groups);

/** Reads the port's FIP parameters. */
RIZED_API RM_STATUS LRM_GetFcoeFipParams(HBA_NAME port, RM_GORVIK_FIP_PARAMS* params);

/** Sets the port's FIP parameters, and the record's version to 1. */
RIZED_API RM_STATUS LRM_SetFcoeFipParams(HBA_NAME port, RM_GORVIK_FIP_PARAMS* params);

/**
 * Lists the forwarders that the port has seen.
 *
 * @retval RM_STATUS_ERROR_MORE_DATA  the list is too short; only its count is written
 */
RIZED_API RM_STATUS LRM_GetFcfList(HBA_NAME port, RM_GORVIK_FCF_LIST* list);

RIZED_END_DECLS

#endif
