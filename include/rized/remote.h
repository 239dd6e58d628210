/* Management commands for other hosts, and queries to the fabric's name server.
 *
 * A command names a host and an adapter port on it. A host name that begins with 0xFF is an IP handle
 * (<rized/ip_address.h>), and the command travels over TCP, once OOB_TvnOBTcpSockInit has been called. With any other
 * host name it travels in band, through the first local port whose SAN reaches the target port.
 *
 * A frame is a 104-byte header, or 240 bytes with the secure preamble, and a payload. In memory the header and the
 * first payload words (how many depends on the command) are 32-bit words in host order; the rest travels as it is laid
 * out.
 *
 *   word 0  revision << 24              word 2  command or response code << 16 | maximum size
 *   word 1  GS type << 24 | subtype << 16 | options << 8
 *   word 3  reason << 16 | explanation << 8 | vendor code              word 5  transaction id
 */
#ifndef RIZED_REMOTE_H
#define RIZED_REMOTE_H

#include <rized/ip_address.h>
#include <rized/types.h>

/* The preambles that CT_Prep can write. */
#define RM_CT_CLASS_MANAGEMENT 1
#define RM_CT_CLASS_SERVICE_1 2   /* GS type 1, subtype 1 */
#define RM_CT_CLASS_RAW_PAYLOAD 3 /* No payload word is converted. */
#define RM_CT_CLASS_NAME_SERVER 4
#define RM_CT_CLASS_SECURE_MANAGEMENT 5 /* With room for the secure preamble. */

/* The vendor codes of a reject (response code 0x8001, reason 0xFF) that IssueMgmtCmd turns into the status of that
 * name. */
#define RM_CT_REJECT_AUTHENTICATION_FAILED 0x0F
#define RM_CT_REJECT_MANAGEMENT_HOST_ONLY 0x19
#define RM_CT_REJECT_IS_MANAGEMENT_HOST 0x20
#define RM_CT_REJECT_RESTRICTED_IN_VM 0x21
#define RM_CT_REJECT_DIGEST_MISMATCH 0x22
#define RM_CT_REJECT_INSUFFICIENT_CREDENTIALS 0x23

/* The control word of a file transfer or a firmware download. */
#define CCW_DATA_FRAG 0x1u
#define CCW_LAST_FRAG 0x2u
#define CCW_REPORT_STATUS 0x8u /* A download waits longer, and a reject carries the remote host's own status. */

/* The data of an echo test. Any other pattern sends zeros. */
#define RM_CT_PATTERN_WORDS 0u /* 0, 1, 2, ... as 32-bit words */
#define RM_CT_PATTERN_BYTES 1u /* 0, 1, 2, ... as bytes */
#define RM_CT_PATTERN_FIXED 2u /* PatternWord */

typedef struct RM_CT_TEST_PARAMS {
    uint32_t DataLength;     /**< bytes to send */
    uint32_t ResponseLength; /**< bytes to get back and compare */
    uint32_t Pattern;        /**< RM_CT_PATTERN_* */
    uint32_t PatternWord;
    uint32_t Sequence; /**< sent, and then raised by one */
} RM_CT_TEST_PARAMS;
RIZED_ASSERT_OFFSET(RM_CT_TEST_PARAMS, Sequence, 16);
RIZED_ASSERT_SIZE(RM_CT_TEST_PARAMS, 20);

#define RM_SYMBOLIC_NAME_SIZE 256

RIZED_BEGIN_DECLS

/* ---- Any command ---- */

/**
 * Allocates a zeroed request and response buffer, and writes the preamble of an RM_CT_CLASS_* into the request.
 * Release both with CT_Cleanup.
 *
 * @return RM_STATUS_OK, or RM_STATUS_ERROR_BUFFER_ALLOCATION, which hands back neither; RM_STATUS_ERROR_ARG when
 *         `request` or `response` is null.
 */
RIZED_API RM_STATUS CT_Prep(void** request, void** response, uint32_t requestSize, uint32_t responseSize,
                            uint8_t commandClass);

/** Frees the buffers of CT_Prep; either may be null. Returns RM_STATUS_OK. */
RIZED_API RM_STATUS CT_Cleanup(void* request, void* response);

/**
 * Sends a command and waits for its response. With secure management on, a command that changes state is secured with
 * the login of SM_AuthenticateUser, and tried up to three times when the server finds its key stale.
 *
 * How long it waits: each exchange waits up to its time-out for the answer (over TCP at most a second more), and a
 * secured command is two exchanges, first the key request (30 seconds on either road), then the command, tried up to
 * three times. So a command that is not secured waits up to its time-out, and a secured one up to three times the key
 * request's and its own together: 3 minutes over TCP for most commands. Over TCP an exchange also waits for its
 * connect, up to 400 ms (IPv6: 800 ms), unless a cached connection serves. And an exchange whose connection is found
 * closed before any of it left is sent once more on a new connection, which adds a second connect and a second wait:
 * up to `timeoutSeconds` for the command (whatever it waited the first time), 30 seconds for a key request. At the
 * most, over TCP, a command that is not secured thus waits its time-out and `timeoutSeconds` with two connects, and a
 * secured one three times 60 seconds for the key, its time-out and `timeoutSeconds`, with four connects. One that had
 * left is never sent again, since the host may have run it.
 *
 * @param request         at least 16 bytes. A transaction id of 0 is replaced by the next one; nothing else is changed.
 * @param responseLength  in: the room of `response`. Out: the length that the peer sent, which can be more than was
 * stored.
 * @param timeoutSeconds  holds in band. Over TCP all but a few long-running commands wait GetOOBTimeout() seconds,
 *                        30, whatever is asked.
 * @return RM_STATUS_OK when a response arrived, which can be a reject: read its words 2 and 3. Otherwise
 *         - the status of an RM_CT_REJECT_* code, with the reject in `response`;
 *         - over TCP, RM_STATUS_ERROR_HOST_UNREACHABLE (also for an unknown handle),
 * RM_STATUS_ERROR_HOST_NOT_RESPONDING, RM_STATUS_ERROR_SERVICE_NOT_RESPONDING, RM_STATUS_ERROR_HOST_TIMEOUT,
 * RM_STATUS_ERROR for a broken connection, or another status of OOB_TvnOBTcpSockOpenRemoteHost;
 *         - in band, RM_STATUS_ERROR_LINK_UNAVAILABLE, RM_STATUS_ERROR_BUSY, RM_STATUS_ERROR_RESPONSE_TIMEOUT,
 *           RM_STATUS_ERROR_INSUFFICIENT_RESOURCES or RM_STATUS_ERROR_BUFFER_OVERFLOW;
 *         - RM_STATUS_ERROR_REQUEST_KEY_UNAVAILABLE, the vendor code with which the server refused a key, or a status
 * of SM_FormatSecurityClient;
 *         - RM_STATUS_ERROR_ARG for an impossible length, or, before anything is sent, for a null `responseLength` or a
 *           null buffer that is not empty.
 */
RIZED_API RM_STATUS IssueMgmtCmd(HBA_NAME host, HBA_NAME targetPort, void* request, uint32_t requestLength,
                                 void* response, uint32_t* responseLength, uint32_t timeoutSeconds);

/** Has no effect. Returns RM_STATUS_OK. */
RIZED_API RM_STATUS SetOOBTimeout(uint32_t seconds);

/** Returns the seconds that most commands wait over TCP: 30. */
RIZED_API uint32_t GetOOBTimeout(void);

/* ---- Ready-made commands. Each waits for its response, and can return any status of IssueMgmtCmd. A null pointer
 * gives RM_STATUS_ERROR_ARG before anything is sent, except where a comment says that it may be null.
 *
 * Each exchange waits as IssueMgmtCmd says: over TCP 30 seconds for every one of these commands, in band the time-out
 * that each names below. The first five are secured when secure management is on: then each exchange of theirs is a
 * key request of 30 seconds and the command, tried up to three times while the host finds the key stale. The totals
 * below count neither connects nor a resend: over TCP an exchange whose connection is found closed before any of it
 * left is sent once more, as IssueMgmtCmd says, and waits again: a command as long as its in-band time-out below (30
 * seconds where it has none), a key request 30 seconds. ---- */

/**
 * Sends test data and expects it back with every bit inverted. One exchange: in band 2 seconds; over TCP 30. Secured,
 * up to 3 times 32 seconds in band and 3 minutes over TCP.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR when the data differ, and both frames are then in the log;
 *         RM_STATUS_ERROR_ARG for a length that no frame can have.
 */
RIZED_API RM_STATUS RRM_Test(HBA_NAME host, HBA_NAME targetPort, RM_CT_TEST_PARAMS* params);

/**
 * Sends a file of the local firmware repository to the host, which keeps it as `resourceName`. It is an exchange for
 * the name and one for each fragment of the file (9,080 bytes over TCP, 3,960 in band), each as long as one of
 * RRM_DiagDownloadFirmware: in band 5 seconds, over TCP 30, secured up to 3 times 35 seconds or 3 minutes. There is no
 * bound for the whole transfer beyond that: it grows with the file.
 *
 * @param fileName  relative to the repository, without a ".." component: a regular file with no other name, not a
 *                  symbolic link, not even root's; on the way, only the links that root made are followed. Where
 *                  hard links are unprotected, also one that every account may read or that the library wrote there
 *                  (an imported copy only as RM_ImportHBAFileUNIX says)
 * @return RM_STATUS_OK; RM_STATUS_ERROR_OPENING_RESOURCE; RM_STATUS_ERROR_READING_RESOURCE; RM_STATUS_ERROR when the
 * host rejects the file or a fragment; RM_STATUS_ERROR_ARG for a resource name that does not fit one frame.
 */
RIZED_API RM_STATUS RRM_SendSoftwareResource(HBA_NAME host, HBA_NAME targetPort, const char* resourceName,
                                             const char* fileName, uint32_t unused);

/**
 * Has the host download a file that it holds into the adapter. One exchange: in band 5 seconds, or 30 with
 * CCW_REPORT_STATUS; over TCP 30. Secured, up to 3 times 35 (or 60) seconds in band and 3 minutes over TCP.
 *
 * @param control  CCW_* flags, passed on unchanged
 * @return RM_STATUS_OK. For a reject with CCW_REPORT_STATUS, the host's own status; without it,
 *         RM_STATUS_ERROR_DOWNLOAD_REJECTED, RM_STATUS_ERROR_RSC_TYPE, RM_STATUS_ERROR_MAILBOX_BUSY,
 *         RM_STATUS_ERROR_MAILBOX_TIMEOUT, RM_STATUS_ERROR_MAILBOX_FAILED or RM_STATUS_REBOOT_REQUIRED;
 *         RM_STATUS_ERROR for any other reject. RM_STATUS_ERROR_ARG for a name of about 64 KB or more.
 */
RIZED_API RM_STATUS RRM_DownloadFirmware(HBA_NAME host, HBA_NAME targetPort, const char* resourceName,
                                         uint32_t control);

/**
 * Asks whether the host's management service answers for the adapter. Returns what IssueMgmtCmd does, so a reject
 * counts as an answer unless its vendor code is one that IssueMgmtCmd turns into a status.
 *
 * One exchange, of 2 seconds in band but 30 over TCP, as for most commands. Secured, each try is also a key request of
 * 30 seconds, and up to three tries wait up to 3 times 32 seconds in band and 3 minutes over TCP.
 */
RIZED_API RM_STATUS RRM_QueryHBA(HBA_NAME host, HBA_NAME targetPort);

/**
 * Has the host start a download as a diagnostic test. One exchange: in band 5 seconds; over TCP 30. Secured, up to 3
 * times 35 seconds in band and 3 minutes over TCP.
 *
 * @param parameter  passed on in this host's byte order
 * @param result     receives the word that the host answers with
 * @return RM_STATUS_OK. For a reject RM_STATUS_ERROR_NOT_SUPPORTED, the host's own status, or RM_STATUS_ERROR.
 *         RM_STATUS_ERROR_ARG for a name of 64 KB or more.
 */
RIZED_API RM_STATUS RRM_DiagDownloadFirmware(HBA_NAME host, HBA_NAME targetPort, const char* resourceName,
                                             uint32_t parameter, uint32_t* result);

/**
 * Registers this host with its management host, or with a non-zero `unregister` takes that back.
 * The address stays in the table of IPAddrTbl_AddIpAddress. One exchange over TCP, never secured: up to 30 seconds.
 *
 * @param hostName  its first 64 characters are sent
 * @return RM_STATUS_OK. For a reject RM_STATUS_ERROR_NOT_SUPPORTED, the host's own status, or RM_STATUS_ERROR.
 */
RIZED_API RM_STATUS RRM_RegisterWithManagementHost(RM_IP_INFO managementHost, const char* hostName, uint8_t unregister);

/**
 * Asks a host for its addresses. They are copied as they come, with port and flags in that host's byte order. One
 * exchange over TCP, never secured: up to 30 seconds.
 *
 * @param count  in: the entries that `table` has room for. Out: the number that the host has. When `count` or `table`
 *               is null, nothing is written.
 * @return RM_STATUS_OK; RM_STATUS_ERROR_MORE_DATA, with nothing copied; RM_STATUS_ERROR for a list that is cut short.
 *         For a reject RM_STATUS_ERROR_NOT_SUPPORTED, the host's own status, or RM_STATUS_ERROR.
 */
RIZED_API RM_STATUS RRM_GetHostIpAddrs(RM_IP_INFO host, uint32_t* count, RM_IP_INFO* table);

/* ---- The name server. Its frames have only the 16-byte preamble, in host-order words. Each call waits for the fabric
 * as long as the HBA API's pass-through does, on each port that it tries: it sets no time-out of its own. Each gives
 * RM_STATUS_ERROR_ARG for a null name or a null buffer that is not empty before it asks anything. ---- */

/**
 * Sends a request through one local port after another, of those that are online on a fabric, until it is accepted.
 *
 * @return RM_STATUS_OK with the accept in `response`, or RM_STATUS_ERROR_LINK_UNAVAILABLE.
 */
RIZED_API RM_STATUS IssueCtPassthruV2(HBA_NAME unused, const void* request, uint32_t requestLength, void* response,
                                      uint32_t responseSize);

/**
 * Sends a request through one port, given by its HBA API index and its board number.
 *
 * @return RM_STATUS_OK with an accept or a reject in `response`; RM_STATUS_ERROR_LINK_UNAVAILABLE when the adapter does
 *         not open; RM_STATUS_ERROR_BUSY; or the HBA API's status.
 */
RIZED_API RM_STATUS IssueCtPassthruV2Low(HBA_NAME unused, const void* request, uint32_t requestLength, void* response,
                                         uint32_t responseSize, uint32_t adapterIndex, uint32_t board);

/**
 * Gives the symbolic name that a node has registered.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR when the name is empty; RM_STATUS_ERROR_LINK_UNAVAILABLE when no fabric knows
 * the node.
 */
RIZED_API RM_STATUS GetSymbolicNodeName(HBA_NAME unused, HBA_NAME node, char name[RM_SYMBOLIC_NAME_SIZE]);

/**
 * Tells a Tavrin node by the OUI in its name or, failing that, by its symbolic name.
 *
 * @return RM_STATUS_OK or RM_STATUS_ERROR_NOT_TAVRIN_PORT.
 */
RIZED_API RM_STATUS IsTavrinNodeName(HBA_NAME unused, HBA_NAME node);

RIZED_END_DECLS

#endif
