/* The types that every area of the interface shares. */
#ifndef RIZED_TYPES_H
#define RIZED_TYPES_H

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

/* clang-format off */
#ifdef __cplusplus
#define RIZED_BEGIN_DECLS extern "C" {
#define RIZED_END_DECLS }
#else
#define RIZED_BEGIN_DECLS
#define RIZED_END_DECLS
#endif
/* clang-format on */

/** Marks what the library exports. */
#define RIZED_API __attribute__((visibility("default")))

/* Callers, stored files and peers rely on the layout of the records, so a compiler that disagrees must not build. */
#define RIZED_ASSERT_OFFSET(record, field, offset) static_assert(offsetof(record, field) == (offset), #field " moved")
#define RIZED_ASSERT_SIZE(record, size) static_assert(sizeof(record) == (size), #record " changed size")

/** The result of nearly every operation: 0 is success, and <rized/status.h> names the rest. */
typedef uint32_t RM_STATUS;

/**
 * Names an adapter port, a function of a converged adapter, or a remote host. Passed by value.
 *
 * - Fibre Channel and FCoE ports: the world-wide port name.
 * - NIC and iSCSI functions: the MAC address in bytes 0-5; byte 6 numbers an iSCSI logical HBA.
 * - Remote hosts: a handle that begins with 0xFF or 0xFE.
 */
typedef struct HBA_NAME {
    uint8_t bytes[8];
} HBA_NAME;
RIZED_ASSERT_SIZE(HBA_NAME, 8);

#endif
