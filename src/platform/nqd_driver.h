// The adapter access library: parameters and target bindings of the running driver, and SCSI commands.
#pragma once

#include "platform/nqd.h"

// ---- Driver parameters ----

inline constexpr size_t NQD_MAX_DRIVER_PARAMS = 64;

struct NqdDriverParam {
    char name[32];
    uint32_t low;
    uint32_t high;
    uint32_t def;
    uint32_t cur;
    uint16_t exp; // the lists that show the parameter
    uint16_t dyn; // when a change takes effect
    char desc[80];
};
static_assert(sizeof(NqdDriverParam) == 132);

/// Fills up to NQD_MAX_DRIVER_PARAMS records. Returns their number, not a status; 0 is a failure.
NQD_API uint32_t GetCfgParam(uint32_t board, NqdDriverParam* params);

/// `index` is the parameter's place in the list of GetCfgParam.
NQD_API uint32_t SetCfgParam(uint32_t board, uint32_t index, uint32_t value);

// ---- Target bindings ----

inline constexpr uint32_t NQD_BIND_WWNN = 1;
inline constexpr uint32_t NQD_BIND_WWPN = 2;
inline constexpr uint32_t NQD_BIND_DID = 3;
inline constexpr uint32_t NQD_BIND_ALPA = 4;

inline constexpr uint32_t NQD_TARGET_AUTOMAPPED = 0x1; // mapped by the driver itself, not by a binding
inline constexpr uint32_t NQD_TARGET_MAPPED = 0x4;     // has a SCSI target number
inline constexpr uint32_t NQD_TARGET_UNMAPPED = 0x8;   // the host has no device for it
inline constexpr uint32_t NQD_TARGET_LINK_LOST = 0x10;
inline constexpr uint32_t NQD_TARGET_NO_SCSI_ID = 0x20; // a target that waits for a binding
inline constexpr uint32_t NQD_TARGET_LOGGED_IN = 0x40;

struct DriverBindEntry {
    uint32_t bindType; // NQD_BIND_*
    uint32_t scsiTarget;
    uint32_t fcId;
    uint8_t wwnn[8];
    uint8_t wwpn[8];
    uint32_t flags; // NQD_TARGET_*
};
static_assert(sizeof(DriverBindEntry) == 32);

/// The head of a list; `count` DriverBindEntry records follow it.
struct NqdBindList {
    uint32_t count; // in: the room; out: the entries, or after a failure the entries needed
};

NQD_API uint32_t GetFcpBindList(uint32_t board, NqdBindList* list);

/// Binds a target to a SCSI target number. `identifier` points to an 8-byte name for the types 'N' (node) and 'P'
/// (port), and to a uint32_t address for 'D' (FC id) and 'A' (AL_PA). After a failure errno is EBUSY, ENOENT, EIO or
/// EINVAL.
NQD_API uint32_t AddBind(uint32_t board, char type, const void* identifier, uint32_t scsiTarget);

// ---- SCSI ----
// Every size passed by pointer is the room on entry and the bytes delivered on return.

inline constexpr uint32_t NQD_SCSI_MORE_DATA = 3;
inline constexpr uint32_t NQD_SCSI_UNDERRUN = 18; // success with fewer bytes than there was room for

NQD_API uint32_t NQD_SendScsiInquiryByWWN(uint32_t board, const uint8_t* vportWwpn, const uint8_t* targetWwpn,
                                          uint64_t lun, uint8_t evpd, uint8_t pageCode, void* response,
                                          uint32_t* responseSize, void* sense, uint32_t* senseSize);

/// A sense size other than 0 on return is a check condition.
NQD_API uint32_t NQD_SendReadCapacityByWWN(uint32_t board, const uint8_t* vportWwpn, const uint8_t* targetWwpn,
                                           uint64_t lunNumber, void* response, uint32_t* responseSize, void* sense,
                                           uint32_t* senseSize);

NQD_API uint32_t NQD_SendReportLUNsByWWN(uint32_t board, const uint8_t* vportWwpn, const uint8_t* targetWwpn,
                                         void* response, uint32_t* responseSize, void* sense, uint32_t* senseSize);

/// Sends an FCP_CMND. 0 means that the exchange took place; the SCSI status is in the FCP_RSP left in `response`.
NQD_API uint32_t SendFcpCmd(uint32_t board, const uint8_t* targetWwpn, const void* command, uint32_t commandSize,
                            void* data, uint32_t* dataSize, void* response, uint32_t* responseSize);
