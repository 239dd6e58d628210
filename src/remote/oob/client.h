// The client side of the TCP transport: up to 32 connections, each with up to 20 requests under way.
#pragma once

#include "base/bytes.h"

#include <rized/ip_address.h>

namespace rized::oob {

RM_STATUS TvnOBTcpSockInit();

// Requests that are still under way end with RM_STATUS_OOB_FAILED.
RM_STATUS TvnOBTcpSockUninit();

RM_STATUS TvnOBTcpSockOpenRemoteHost(uint32_t& handle, const RM_IP_INFO& remote, uint16_t localPort);

// A lost connection keeps its slot until it is closed here.
RM_STATUS TvnOBTcpSockCloseRemoteHost(uint32_t handle);

// Whether a request sent on the connection now could reach its peer: it is connected, and the peer has not closed its
// side. False for a handle that names no connection.
bool isUsable(uint32_t handle);

struct Reply {
    RM_STATUS status = 0;
    uint32_t length = 0; // as the peer gave it; the room holds as much as fits
    // Some of the request was sent. A request that failed before may be sent again: the peer has not seen it.
    bool hasLeft = false;
};

// Sends the request and waits for the response with its tag.
Reply TvnOBTcpSockSendReq(uint32_t handle, ByteView request, ByteSpan responseRoom, uint32_t timeoutSeconds);

} // namespace rized::oob
