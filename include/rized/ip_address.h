/* IP addresses, and the handles that name a remote host in place of a port name.
 *
 * An IP handle is an HBA_NAME of one of two forms:
 *
 *   table handle   FF AE 00 00, then an id (32 bits, host order); made by IPAddrTbl_AddIpAddress
 *   direct handle  FF, any byte but AE, the TCP port (16 bits, host order), the four bytes of an IPv4 address;
 *                  made by the caller
 */
#ifndef RIZED_IP_ADDRESS_H
#define RIZED_IP_ADDRESS_H

#include <rized/types.h>

#define RM_IP_FLAG_IPV6 0x8000u    /* All 16 address bytes count. */
#define RM_IP_FLAG_IN_BAND 0x4000u /* The host's table handle begins with FE, so that its commands travel in band. */

#define RM_IP_TEXT_SIZE 40

typedef struct RM_IP_INFO {
    uint8_t address[16]; /**< network order; an IPv4 address lies in the first four bytes */
    uint16_t port;       /**< TCP port, host order */
    uint16_t flags;      /**< RM_IP_FLAG_* */
} RM_IP_INFO;
RIZED_ASSERT_OFFSET(RM_IP_INFO, port, 16);
RIZED_ASSERT_OFFSET(RM_IP_INFO, flags, 18);
RIZED_ASSERT_SIZE(RM_IP_INFO, 20);

RIZED_BEGIN_DECLS

/**
 * Registers a remote host and gives its table handle.
 *
 * A host is known by its address alone: registering it again gives the same id and keeps the first port.
 *
 * @return RM_STATUS_OK, or RM_STATUS_ERROR_ARG when `handle` is null.
 */
RIZED_API RM_STATUS IPAddrTbl_AddIpAddress(HBA_NAME* handle, RM_IP_INFO address);

/** Forgets a host, so that its handles no longer resolve. Returns RM_STATUS_OK, also for an unknown address. */
RIZED_API RM_STATUS IPAddrTbl_RemoveIpAddress(RM_IP_INFO address);

/**
 * Gives the record that was registered under the id in bytes 4 to 7 of `handle`.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG when `address` is null; RM_STATUS_ERROR_HOST_UNREACHABLE when no host has
 *         that id.
 */
RIZED_API RM_STATUS IPAddrTbl_GetIpAddress(HBA_NAME handle, RM_IP_INFO* address);

/** Writes the address as text, at most RM_IP_TEXT_SIZE bytes (16 for IPv4), and returns `text`; null when either is. */
RIZED_API char* RM_IPtoStrA(const RM_IP_INFO* address, char* text);

/** There is no wide form: writes an empty text and returns `text`, whatever `address` is. */
RIZED_API wchar_t* RM_IPtoStrW(const RM_IP_INFO* address, wchar_t* text);

RIZED_END_DECLS

#endif
