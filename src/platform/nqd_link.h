// The adapter access library: link state, loopback, and frames sent to other ports.
#pragma once

#include "platform/nqd.h"

inline constexpr uint8_t NQD_LINK_DOWN = 1;
inline constexpr uint8_t NQD_LINK_READY = 6;
inline constexpr uint8_t NQD_LINK_HELD_DOWN = 7; // by the persistent link-down setting

inline constexpr uint8_t NQD_LOOP_POSITION_UNUSED = 0xFF;

struct NqdLinkInfo {
    uint32_t linkEventTag; // counts link events
    uint32_t reserved0[3];
    uint32_t address; // the port's FC address; its low byte is the AL_PA
    uint8_t topology;
    uint8_t a_linkState; // NQD_LINK_*
    uint8_t reserved1[2];
    uint8_t loopMapCount;
    uint8_t loopMap[127]; // AL_PAs in loop order
    uint8_t reserved2[16];
};
static_assert(sizeof(NqdLinkInfo) == 168 && offsetof(NqdLinkInfo, address) == 16 &&
              offsetof(NqdLinkInfo, a_linkState) == 21 && offsetof(NqdLinkInfo, loopMap) == 25);

NQD_API uint32_t GetLinkInfo(uint32_t board, NqdLinkInfo* info);
NQD_API uint32_t NQD_GetLinkInfo(uint32_t board, NqdLinkInfo* info);

// Results of the two persistent link-down calls.
inline constexpr uint32_t NQD_LINK_DOWN_UNSUPPORTED = 2;
inline constexpr uint32_t NQD_LINK_DOWN_BAD_BOARD = 3;
inline constexpr uint32_t NQD_LINK_DOWN_BAD_VALUE = 4;

/// The flag is non-zero when the link is to be held down.
NQD_API uint32_t NQD_GetPersistLinkDown(uint32_t board, uint16_t* linkDown);
NQD_API uint32_t NQD_SetPersistLinkDown(uint32_t board, uint16_t linkDown);

inline constexpr uint16_t NQD_QOS_NO_LIMIT = 0xFFFF;

/// The bandwidth limit of an FCoE function, in units of 10 Mbit/s.
NQD_API uint32_t NQD_GetQoSLinkSpeed(uint32_t board, uint16_t* limit);

// ---- Loopback ----

inline constexpr uint32_t NQD_LOOPBACK_INTERNAL = 1;
inline constexpr uint32_t NQD_LOOPBACK_EXTERNAL = 2;

// Results of NQD_RunLoopbackTest.
inline constexpr uint32_t NQD_LOOPBACK_NOT_READY = 1;
inline constexpr uint32_t NQD_LOOPBACK_LINK_DOWN = 2;
inline constexpr uint32_t NQD_LOOPBACK_TRANSMIT_ERROR = 6;
inline constexpr uint32_t NQD_LOOPBACK_DRIVER_BUSY = 9;

struct NqdLoopbackRequest {
    uint32_t byteCount;
    uint32_t reserved;
    const uint8_t* transmit;
    uint8_t* receive;
};
static_assert(sizeof(NqdLoopbackRequest) == 24);

NQD_API uint32_t NQD_ConfigLoopback(uint32_t board, uint32_t mode, uint32_t timeout);
NQD_API uint32_t NQD_RunLoopbackTest(uint32_t board, const NqdLoopbackRequest* request);
NQD_API uint32_t NQD_EndLoopback(uint32_t board);

// ---- Frames ----

// Results of NQD_SendELSCmd.
inline constexpr uint32_t NQD_ELS_LINK_DOWN = 2;
inline constexpr uint32_t NQD_ELS_UNREACHABLE = 3;

struct NqdElsDestination {
    uint8_t reserved[8];
    uint8_t wwpn[8];
};

/// Sends an extended link service request. `responseLength` is the room on entry and the answer's length on return.
NQD_API uint32_t NQD_SendELSCmd(uint32_t board, const NqdElsDestination* destination, const void* request,
                                uint32_t requestLength, void* response, uint32_t* responseLength);

/// Sends a common-transport management frame (a multiple of 4 bytes) to the port `wwpn` and waits up to `timeout`
/// seconds. 0 means that an accept or a reject stands in `response`; any other result is already an RM_STATUS.
NQD_API uint32_t SendMgmtCommand(uint32_t board, const uint8_t* wwpn, const void* request, uint32_t requestLength,
                                 void* response, uint32_t* responseLength, uint32_t timeout);
