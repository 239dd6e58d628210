/* The TCP transport for management commands: a client with a connection cache, and a server for a hosting daemon.
 *
 * The library starts neither by itself. Failures are the RM_STATUS_OOB_* statuses, which have no text.
 * A connection handle stops being valid when its connection is closed; client and server number theirs separately.
 */
#ifndef RIZED_OUT_OF_BAND_H
#define RIZED_OUT_OF_BAND_H

#include <rized/ip_address.h>
#include <rized/types.h>

#define RM_OOB_DEFAULT_PORT 23333u
#define RM_OOB_MAX_REQUEST_LENGTH 65535u /* The server drops a longer request without an answer. */

/* The control word of the connection cache. */
#define RM_OOB_CACHE_ENABLED 0x1u
#define RM_OOB_CACHE_FLUSH 0x2u
#define RM_OOB_CACHE_QUERY 0xFFFFFFFFu

/** What a receive callback returns to get the same request again. */
#define RM_OOB_DELIVER_AGAIN 1002

/** The type of the message that ends WaitForMessage. */
#define RM_WAKE_MESSAGE_TYPE 45

RIZED_BEGIN_DECLS

/* ---- Client ---- */

/**
 * Starts the client's two threads. Until then a command for an IP handle gives RM_STATUS_OOB_NOT_STARTED.
 *
 * @return RM_STATUS_OK, RM_STATUS_OOB_ALREADY_STARTED, RM_STATUS_OOB_SOCKET_FAILED or RM_STATUS_OOB_THREAD_FAILED.
 */
RIZED_API RM_STATUS OOB_TvnOBTcpSockInit(void);

/**
 * Closes every connection, which fails the commands under way, and waits for the threads to end.
 *
 * @return RM_STATUS_OK or RM_STATUS_OOB_NOT_STARTED.
 */
RIZED_API RM_STATUS OOB_TvnOBTcpSockUninit(void);

/**
 * Gives a connection to `remote`: a free one from the cache, or a new one. A cached connection that its peer has closed
 * is closed in passing, not given. A connect waits up to 400 ms (IPv6: 800 ms).
 * Release it with OOB_TvnOBTcpSockCloseRemoteHost.
 *
 * @param localPort  the port to connect from, or 0 for any
 * @param forceNew   non-zero closes a free cached connection to that address instead of using it, as after a loss
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null `connection`; RM_STATUS_OOB_NOT_STARTED;
 *         RM_STATUS_OOB_TABLE_FULL with 32 connections open;
 *         RM_STATUS_OOB_REFUSED when nothing listens there; RM_STATUS_OOB_CONNECT_TIMED_OUT;
 *         RM_STATUS_OOB_CONNECT_FAILED; RM_STATUS_OOB_BIND_FAILED; RM_STATUS_OOB_SOCKET_FAILED;
 * RM_STATUS_OOB_NO_MEMORY.
 */
RIZED_API RM_STATUS OOB_TvnOBTcpSockOpenRemoteHost(uint32_t* connection, RM_IP_INFO remote, uint32_t localPort,
                                                   uint32_t forceNew);

/**
 * Gives a connection back to the cache, which holds up to 16, or closes it.
 *
 * @return RM_STATUS_OK, RM_STATUS_OOB_NOT_STARTED or RM_STATUS_OOB_BAD_HANDLE.
 */
RIZED_API RM_STATUS OOB_TvnOBTcpSockCloseRemoteHost(uint32_t connection);

/**
 * Sets the cache's control word, at first RM_OOB_CACHE_ENABLED, and returns the previous one. RM_OOB_CACHE_FLUSH, or a
 * word that turns the cache off, closes the free connections. RM_OOB_CACHE_QUERY changes nothing.
 */
RIZED_API uint32_t OOB_TvnOBTcpSockOpenCacheControl(uint32_t control);

/**
 * Sends bytes as they are and waits for the response, at most a second longer than `timeoutSeconds`.
 * Up to 20 threads may do so on one connection.
 *
 * @param context         not used, and may be null
 * @param responseLength  in: the room of `response`. Out: the length that the peer sent, which can be more than was
 *                        stored; 0 after a failure.
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null `responseLength`, or a null request or response that is not
 *         empty; RM_STATUS_OOB_TIMED_OUT, also for a time-out of 0; RM_STATUS_OOB_CONNECTION_LOST or
 *         RM_STATUS_OOB_REFUSED when the peer has gone; RM_STATUS_OOB_CONNECTION_RESET;
 * RM_STATUS_OOB_CONNECTION_CLOSING when another thread closed it; RM_STATUS_OOB_FAILED when the peer does not take the
 * bytes or the client was stopped; RM_STATUS_OOB_NO_FREE_ITEM; RM_STATUS_OOB_NO_MEMORY; RM_STATUS_OOB_BAD_HANDLE;
 *         RM_STATUS_OOB_NOT_STARTED.
 */
RIZED_API RM_STATUS OOB_SendMgmtCommand(uint32_t connection, void* context, const void* request, uint32_t requestLength,
                                        void* response, uint32_t* responseLength, uint32_t timeoutSeconds);

/* ---- Server ---- */

/**
 * Gets each complete request, one at a time, on a thread of the library; a connection's next one once the answer to
 * the one before is written. The bytes come from anyone who can reach the port: check `length` before reading them.
 * They may be changed, and are valid until the callback returns. `connection` names that connection alone, also once
 * it has gone: a handle is never 0, and the process gives it to no other connection for 2^32 connections.
 *
 * @return RM_OOB_DELIVER_AGAIN to be called again after a short pause, three times in all; anything else when done.
 *         Each of the three is followed by its pause (20, 40 and 60 ms), the last one's too, and every connection's
 *         requests wait meanwhile.
 */
typedef int32_t (*RM_OOB_RECEIVE_CALLBACK)(void* request, uint32_t length, uint32_t tag, uint32_t connection);

/**
 * Starts the server on every IPv4 and IPv6 address, for up to 30 connections. Without IPv6 it serves IPv4 alone. With
 * all 30 taken, a new connection closes one whose peer has already closed or reset it, or else the one that has lain
 * idle longest, with neither a request nor an answer under way, or else is refused. An answer is under way from its
 * request's delivery until it is written, or for 60 seconds when the daemon gives none, also once the callback has
 * returned; a request while its frame keeps coming, with no pause of 5 seconds, for a minute at most. A connection
 * that stops in the middle of a frame for 60 seconds is closed, and so is one whose peer has vanished, within minutes.
 *
 * @param port    a value below 1024 stands for RM_OOB_DEFAULT_PORT
 * @param result  receives RM_STATUS_OK; RM_STATUS_OOB_ALREADY_STARTED, though the callback is replaced;
 *                RM_STATUS_OOB_BIND_FAILED; RM_STATUS_OOB_SOCKET_FAILED; RM_STATUS_OOB_THREAD_FAILED; or
 *                RM_STATUS_ERROR_ARG for a null callback. A failure is also printed on standard output.
 * @return RM_STATUS_OK, or RM_STATUS_ERROR_ARG without starting anything when `result` is null.
 */
RIZED_API RM_STATUS OOB_RegisterForCTEventsFunc(uint32_t port, uint16_t unused, RM_OOB_RECEIVE_CALLBACK callback,
                                                void* context, RM_STATUS* result);

/** Stops the server and waits for a running callback, which therefore must not call this. Always returns RM_STATUS_OK.
 */
RIZED_API RM_STATUS OOB_UnregisterForCTEventsFunc(uint32_t unused);

/**
 * Answers the request that came with `tag` and `connection`, from the callback or from any other thread. Copies the
 * bytes and returns without waiting: when nothing is being written on that connection, it writes what the socket takes
 * at once and leaves the rest to a thread of the library; otherwise the answer waits behind what is. The connection's
 * next request is delivered once they are written; a connection whose answer makes no progress for 60 seconds is
 * closed.
 *
 * @return RM_STATUS_OK once taken, which does not tell whether the peer reads them: an answer is lost without a word
 *         when its connection ends before it is written; RM_STATUS_ERROR_ARG for a null response that is not empty;
 *         RM_STATUS_OOB_CONNECTION_LOST or RM_STATUS_OOB_BAD_HANDLE when the peer has gone; RM_STATUS_OOB_NO_FREE_ITEM
 *         when the connection holds as many answers as it can: behind those being written, 64 KiB of frames (each the
 *         response and 28 bytes) at most; RM_STATUS_OOB_NOT_STARTED; RM_STATUS_OOB_FAILED without memory.
 *         Never RM_OOB_DELIVER_AGAIN, so a callback may return it.
 */
RIZED_API RM_STATUS OOB_SendMgmtResponseCommandFunc(uint32_t unused, const void* response, uint32_t length,
                                                    uint32_t tag, uint32_t connection);

/**
 * Gives the address and port of the peer of a server connection. Returns RM_STATUS_OK, RM_STATUS_ERROR_ARG for a null
 * `address`, or RM_STATUS_OOB_BAD_HANDLE.
 */
RIZED_API RM_STATUS OOB_GetConnIpAddress(uint32_t connection, RM_IP_INFO* address);

/* ---- Addresses. A look-up waits as long as the system's resolver does. ---- */

/** Returns 1 when family, address and port are the same, else 0. */
RIZED_API uint32_t OOB_TvnIpInfoEqual(RM_IP_INFO left, RM_IP_INFO right);

/**
 * Gives the first IPv4 address of a host. Returns RM_STATUS_OK, RM_STATUS_ERROR_ARG for a null pointer, or
 * RM_STATUS_OOB_NAME_NOT_RESOLVED.
 */
RIZED_API RM_STATUS OOB_TvnOBHostStr2Net(const char* hostName, uint8_t address[4]);

/**
 * Gives the first address of a host, of either family, and sets or clears RM_IP_FLAG_IPV6. The port and the other flags
 * stay. Returns RM_STATUS_OK, RM_STATUS_ERROR_ARG for a null pointer, or RM_STATUS_OOB_NAME_NOT_RESOLVED.
 */
RIZED_API RM_STATUS TvnOBHostStr2Net6(const char* hostName, RM_IP_INFO* address);

/** Writes the addresses of this host's node name, at most `room` entries, and returns how many it wrote (0 to null). */
RIZED_API uint32_t TvnGetLocalHostAddrs(uint32_t room, RM_IP_INFO* addresses);

/* ---- System V message queues ---- */

/**
 * Creates a queue, open to all users, under the next free key from 47000 to 62000. It tries each key at most once and
 * does not wait. Returns the queue's id, which it also stores in `queue`, or -1 with errno set: EINVAL when either
 * pointer is null, EEXIST when every key is taken, or the system's reason for making no queue.
 */
RIZED_API int32_t CreateMsgQueue(int32_t* key, int32_t* queue);

/** Removes a queue. Returns 0, or -1 with errno set. */
RIZED_API int32_t CloseMsgQueue(int32_t queue);

/**
 * Waits for a message of RM_WAKE_MESSAGE_TYPE with up to 16 bytes of text, and discards others on the way.
 * Returns the size of its text, or -1 with errno set.
 */
RIZED_API int32_t WaitForMessage(int32_t queue);

RIZED_END_DECLS

#endif
