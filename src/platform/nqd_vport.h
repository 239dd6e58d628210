// The adapter access library: NPIV virtual ports.
#pragma once

#include "platform/nqd.h"

// Failures that all the calls share. The others differ from call to call.
inline constexpr uint32_t NQD_VPORT_UNSUPPORTED = 2;
inline constexpr uint32_t NQD_VPORT_MORE_DATA = 7; // of the two list calls: the rows that fit are filled

// Ready-check bits: each is set when that condition for a new virtual port is met.
inline constexpr uint32_t NQD_NPIV_PARAMETER_SET = 0x1;
inline constexpr uint32_t NQD_NPIV_JXI_MODE = 0x2;
inline constexpr uint32_t NQD_NPIV_ADAPTER_SUPPORT = 0x4;
inline constexpr uint32_t NQD_NPIV_ADAPTER_RESOURCES = 0x8;
inline constexpr uint32_t NQD_NPIV_LINK_UP = 0x10;
inline constexpr uint32_t NQD_NPIV_FABRIC = 0x20;
inline constexpr uint32_t NQD_NPIV_FABRIC_SUPPORT = 0x40;
inline constexpr uint32_t NQD_NPIV_FABRIC_RESOURCES = 0x80;

inline constexpr uint8_t NQD_VPORT_RECORD_VERSION = 3;

/// The lettered fields are the library's own; callers only copy them.
struct NqdVportAttributes {
    uint8_t version;
    uint8_t reserved0[3];
    uint8_t wwpn[8];
    uint8_t wwnn[8];
    char name[256];
    uint32_t wordA;
    uint32_t wordB;
    uint8_t state; // 0 until the port has one
    uint8_t byteA;
    uint8_t byteB; // from version 3
    uint8_t byteC;
    uint8_t fieldC[8];
    uint8_t fieldD[8];    // from version 2
    uint32_t readyChecks; // from version 2: NQD_NPIV_*
    uint8_t reserved1[36];
};
static_assert(sizeof(NqdVportAttributes) == 344 && offsetof(NqdVportAttributes, state) == 284 &&
              offsetof(NqdVportAttributes, readyChecks) == 304);

struct NqdVportRow {
    uint8_t wwpn[8];
    uint8_t wwnn[8];
    uint32_t fcId;
};
static_assert(sizeof(NqdVportRow) == 20);

/// The head of a list; `count` NqdVportRow records follow it.
struct NqdVportList {
    uint32_t count; // in: the room; out: the virtual ports
};

inline constexpr uint32_t NQD_NODE_HIDDEN = 0x8;

struct NqdNodeInfo {
    uint32_t reserved0;
    char osDeviceName[256];
    uint32_t scsiBus;
    uint32_t scsiTarget;
    uint32_t scsiOsLun;
    uint32_t fcId;
    uint8_t wwnn[8];
    uint8_t wwpn[8];
    uint32_t reserved1;
    uint64_t fcpLun;
    uint32_t flags; // NQD_NODE_*
    uint32_t reserved2;
};
static_assert(sizeof(NqdNodeInfo) == 312 && offsetof(NqdNodeInfo, fcId) == 272 && offsetof(NqdNodeInfo, flags) == 304);

/// The head of a list; `count` NqdNodeInfo records follow it.
struct NqdNodeInfoList {
    uint32_t count; // in: the room; out: the nodes
    uint32_t reserved;
};

/// Creates a virtual port with the names in `attributes` and fills the rest. Fails with 1 to 12; after 1 the
/// ready-check bits tell why.
NQD_API uint32_t NQD_VPCreate(uint32_t board, const char* name, NqdVportAttributes* attributes);
NQD_API uint32_t NQD_VPGetAttrib(uint32_t board, const uint8_t* wwpn, NqdVportAttributes* attributes);
NQD_API uint32_t NQD_VPDeleteV2(uint32_t board, const uint8_t* wwpn, uint32_t version, uint32_t flags);
NQD_API uint32_t NQD_VPGetList(uint32_t board, NqdVportList* list);

/// Lists the nodes seen through the virtual port `wwpn`.
NQD_API uint32_t NQD_GetAllNodeInfoByWWN(uint32_t board, const uint8_t* wwpn, NqdNodeInfoList* list);
NQD_API uint32_t NQD_NPIVReadyTest(uint32_t board, uint32_t* readyChecks);
