/*
 * The diagnostic reads of an adapter, and its locator light. They wait for the port's semaphore and the adapter.
 *
 * Each can answer RM_STATUS_ERROR_TARGET_MODE, RM_STATUS_ERROR_COMMAND_UNSUPPORTED, RM_STATUS_ERROR_NOT_TAVRIN_PORT,
 * RM_STATUS_ERROR_DIAG_NOT_AVAILABLE, RM_STATUS_DIAG_IN_PROGRESS (a test of the port is running),
 * RM_STATUS_ERROR_BUSY, RM_STATUS_ERROR_ADAPTER_STOPPED (too hot) and RM_STATUS_ERROR. A null record gives
 * RM_STATUS_ERROR_ARG before any of them.
 */
#ifndef RIZED_ADAPTER_READS_H
#define RIZED_ADAPTER_READS_H

#include <rized/diagnostics.h>
#include <rized/types.h>

/** PCI configuration space. The fields of the header are in host order. */
typedef struct RM_PCI_REGISTERS {
    uint16_t VendorId;
    uint16_t DeviceId;
    uint16_t Command;
    uint16_t Status;
    uint8_t RevisionId;
    uint8_t ClassCode[3];
    uint8_t CacheLineSize;
    uint8_t LatencyTimer;
    uint8_t HeaderType;
    uint8_t Bist;
    uint32_t BaseAddress[6];
    uint32_t CardBusCis;
    uint16_t SubsystemVendorId;
    uint16_t SubsystemId;
    uint32_t ExpansionRomBase;
    uint8_t CapabilitiesPointer;
    uint8_t reserved1[3];
    uint32_t reserved2;
    uint8_t InterruptLine;
    uint8_t InterruptPin;
    uint8_t MinimumGrant;
    uint8_t MaximumLatency;
    uint8_t DeviceSpecific[192];
} RM_PCI_REGISTERS;
RIZED_ASSERT_OFFSET(RM_PCI_REGISTERS, SubsystemVendorId, 44);
RIZED_ASSERT_OFFSET(RM_PCI_REGISTERS, CapabilitiesPointer, 52);
RIZED_ASSERT_SIZE(RM_PCI_REGISTERS, 256);

/**
 * From byte 64 on, the bus kinds 0 to 5 have configuration space as it stands, and the kinds 6 and 7 (Brisko and
 * converged adapters) have the capabilities sorted as in PcieConfigRecord.
 */
typedef struct RM_PCI_REGISTERS_V2 {
    RM_PCI_REGISTERS Standard;
    uint8_t Extended[60]; /**< from bus kind 4 on */
    uint32_t BusKind;
} RM_PCI_REGISTERS_V2;
RIZED_ASSERT_OFFSET(RM_PCI_REGISTERS_V2, BusKind, 316);

enum { RM_MAX_LOAD_LIST_ENTRIES = 20, RM_MAX_LOOP_MEMBERS = 255 };

typedef struct RM_FLASHLOADLIST_ENTRY {
    uint32_t Next; /**< these four are addresses and a size in the adapter's memory */
    uint32_t Previous;
    uint32_t ImageAddress;
    uint32_t ImageSize;
    uint32_t ProgramId[2]; /**< the type is in bits 31-24 of the first word */
    char Description[24];
    uint32_t IsWakeupImage; /**< 1 when the adapter starts it, 0 when not, or the status of the read that failed */
    char ProgramType[24];
    char Revision[24];
} RM_FLASHLOADLIST_ENTRY;
RIZED_ASSERT_OFFSET(RM_FLASHLOADLIST_ENTRY, IsWakeupImage, 48);
RIZED_ASSERT_SIZE(RM_FLASHLOADLIST_ENTRY, 100);

typedef struct RM_FLASHLOADLIST_PARAMS {
    uint32_t NumEntries; /**< out */
    RM_FLASHLOADLIST_ENTRY Entry[RM_MAX_LOAD_LIST_ENTRIES];
} RM_FLASHLOADLIST_PARAMS;
RIZED_ASSERT_SIZE(RM_FLASHLOADLIST_PARAMS, 2004);

/** The id of the program of each kind that the adapter starts. */
typedef struct RM_WAKEUP_PARAMS {
    uint32_t InitialLoad[2];
    uint32_t Flags;
    uint32_t BootBios[2];
    uint32_t Jxi1[2];
    uint32_t Jxi2[2];
    uint32_t Jxi3[2];
    uint32_t Jxi4[2];
    uint32_t ExpansionRom[2];
    uint32_t HasExpansionRom;
} RM_WAKEUP_PARAMS;
RIZED_ASSERT_SIZE(RM_WAKEUP_PARAMS, 64);

enum { RM_LOOP_OTHER_PORT = 1, RM_LOOP_THIS_PORT = 2 };

typedef struct RM_LOOPMAP_ENTRY {
    uint16_t reserved;
    uint8_t Alpa;
    uint8_t Kind; /**< RM_LOOP_* */
} RM_LOOPMAP_ENTRY;

typedef struct _RM_LOOPMAP {
    uint32_t NumEntries; /**< out */
    RM_LOOPMAP_ENTRY Entry[RM_MAX_LOOP_MEMBERS];
} _RM_LOOPMAP;
RIZED_ASSERT_SIZE(_RM_LOOPMAP, 1024);

RIZED_BEGIN_DECLS

/** Reads the port's PCI configuration space. */
RIZED_API RM_STATUS LRM_DiagReadPCIRegisters(HBA_NAME port, RM_PCI_REGISTERS* registers);

/**
 * The same, with more of it on the newer adapters. When that read fails, the record gets the plain one and bus kind 0.
 */
RIZED_API RM_STATUS LRM_DiagReadPCIRegistersV2(HBA_NAME port, RM_PCI_REGISTERS_V2* registers);

/** Lists the programs in the adapter's flash. */
RIZED_API RM_STATUS LRM_DiagGetLoadListParams(HBA_NAME port, RM_FLASHLOADLIST_PARAMS* list);

/** Tells which programs the adapter starts. */
RIZED_API RM_STATUS LRM_DiagGetWakeupParams(HBA_NAME port, RM_WAKEUP_PARAMS* parameters);

/** Lists the members of the port's arbitrated loop; none when it is not on one. */
RIZED_API RM_STATUS LRM_DiagGetLoopMap(HBA_NAME port, _RM_LOOPMAP* map);

/**
 * Switches the port's locator light on or off. Also RM_STATUS_ERROR_NOT_SUPPORTED and the statuses of a failed mailbox.
 */
RIZED_API RM_STATUS LRM_DiagBeacon(HBA_NAME port, RM_BEACON_STATE state);

/** Reads the locator light. After a failed read, and on a blade that has no light, the state is unknown. */
RIZED_API RM_STATUS LRM_DiagBeaconState(HBA_NAME port, RM_BEACON_STATE* state);

RIZED_END_DECLS

#endif
