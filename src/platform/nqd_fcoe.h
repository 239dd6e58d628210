// The adapter access library: the FCoE ASIC of the Gorvik adapters, and FIP and forwarder settings.
#pragma once

#include "platform/nqd.h"

/// One exchange with the board's FCoE ASIC. The reply is left as the ASIC sent it (little-endian); `replySize` is the
/// room on entry and the bytes delivered on return.
NQD_API uint32_t NQD_SendPelkoCommand(uint32_t board, const void* command, uint32_t commandSize, void* reply,
                                      uint32_t* replySize);

inline constexpr uint8_t NQD_FCOE_RECORD_VERSION = 1;

struct NqdFipParams {
    uint8_t version;
    uint8_t reserved[3];
    uint8_t FCMap[3];
    uint8_t VLanValid;
    uint16_t VLanId;
};
static_assert(sizeof(NqdFipParams) == 10);

/// The one forwarder that the port is told to log into.
struct NqdConnectList {
    uint8_t version;
    uint8_t reserved0;
    uint8_t numberOfEntries;
    uint8_t maxNumOfEntries;
    uint16_t flags;
    uint16_t vlan_id;
    uint8_t fabric_name[8];
    uint8_t switch_name[8];
    uint8_t reserved1[2];
};
static_assert(sizeof(NqdConnectList) == 26);

struct NqdForwarder {
    uint8_t fabric_name[8];
    uint8_t switch_name[8];
    uint8_t Mac[6];
    uint16_t State;
    uint8_t data[512];
    uint8_t FCMap[3];
    uint8_t reserved0;
    uint32_t LKA_Period;
    uint32_t reserved1;
    uint32_t Priority;
};
static_assert(sizeof(NqdForwarder) == 552 && offsetof(NqdForwarder, FCMap) == 536);

/// The head of a list; `count` NqdForwarder records follow it.
struct NqdForwarderList {
    uint8_t Version;
    uint8_t reserved[3];
    uint16_t count; // in: the room; out: the forwarders discovered
    uint16_t ActiveFCFs;
};
static_assert(sizeof(NqdForwarderList) == 8);

NQD_API uint32_t NQD_FCoEGetParams(uint32_t board, NqdFipParams* params);
NQD_API uint32_t NQD_FCoESetParams(uint32_t board, const NqdFipParams* params);
NQD_API uint32_t NQD_FCoEGetFCFConnectList(uint32_t board, NqdConnectList* list);
NQD_API uint32_t NQD_FCoESetFCFConnectList(uint32_t board, const NqdConnectList* list);
NQD_API uint32_t NQD_FCoEGetFCFList(uint32_t board, NqdForwarderList* list);
