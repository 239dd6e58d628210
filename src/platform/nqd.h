// The adapter access library, libnqd.so.10: board discovery, mailboxes, registers and board state.
//
// The library is closed and ships no headers, so its interface is declared here and in the nqd_*.h files beside this
// one. It reaches a local port by board number (0-255). Unless a comment says otherwise, a call returns 0 for success.
// Records are in host byte order; names and texts are byte strings.
#pragma once

#include <cstddef>
#include <cstdint>

#define NQD_API extern "C" __attribute__((visibility("default")))

inline constexpr uint32_t NQD_MAX_BOARDS = 256;

// Results of the mailbox calls. After any but NQD_OK the status halfword of the block may say more.
inline constexpr uint32_t NQD_OK = 0;
inline constexpr uint32_t NQD_ERROR = 1;
inline constexpr uint32_t NQD_MBOX_ERROR = 2; // the adapter is busy or refused the command
inline constexpr uint32_t NQD_OVER_TEMPERATURE = 3;
inline constexpr uint32_t NQD_IO_ERROR = 0xFFFFFFFF;

/// A world-wide name, for the calls that take one by value.
struct NqdWwn {
    uint8_t bytes[8];
};

// ---- Board tables ----

inline constexpr uint32_t NQD_ADAPTER_BIG_ENDIAN = 0x100;    // the host's byte order; only in row 0
inline constexpr uint32_t NQD_ADAPTER_LITTLE_ENDIAN = 0x200; // the host's byte order; only in row 0
inline constexpr uint32_t NQD_ADAPTER_VARIANT = 0x20000;     // tells Jorunde boards of one device id apart

inline constexpr uint32_t NQD_SLOT_MASK = 0x1F; // of NqdAdapterRow::slotFunction
inline constexpr uint32_t NQD_FUNCTION_MASK = 0xE0;

/// A row of the table that InitDiagEnv fills.
struct NqdAdapterRow {
    uint32_t reserved0[7];
    uint32_t pciId;        // device id in bits 31-16, vendor id in bits 15-0
    uint32_t location;     // the PCI bus
    uint32_t slotFunction; // PCI device in bits 4-0, function in bits 7-5
    uint8_t reserved1[3];
    uint8_t driverInstance; // the number in the driver's per-adapter configuration keys
    uint32_t flags;         // NQD_ADAPTER_*
    uint32_t reserved2[13];
};
static_assert(sizeof(NqdAdapterRow) == 100 && offsetof(NqdAdapterRow, pciId) == 28 &&
              offsetof(NqdAdapterRow, flags) == 44);

/// A row of the table that NQD_InitDiagEnv fills. The halves of its id word are the other way round.
struct NqdBoardRow {
    uint32_t reserved0[7];
    uint32_t pciId; // vendor id in bits 31-16, device id in bits 15-0
    uint32_t pciBus;
    uint32_t pciDevice;
    uint8_t pciFunction;
    uint8_t reserved1[67];
};
static_assert(sizeof(NqdBoardRow) == 108 && offsetof(NqdBoardRow, pciId) == 28 &&
              offsetof(NqdBoardRow, pciFunction) == 40);

/// Fills a row for each board in a table of NQD_MAX_BOARDS rows. Returns the number of boards.
NQD_API uint32_t InitDiagEnv(NqdAdapterRow* adapters);

/// Fills up to `capacity` rows. Returns the number filled.
NQD_API uint32_t NQD_InitDiagEnv(NqdBoardRow* boards, uint32_t capacity);

// ---- Library, driver and product data ----

inline constexpr size_t NQD_LIB_VERSION_SIZE = 32;

/// Writes the library's version text: at most NQD_LIB_VERSION_SIZE bytes with its terminator.
NQD_API uint32_t NQD_GetLibVer(char* text);

inline constexpr uint8_t NQD_DRIVER_INFO_V2 = 2;
inline constexpr uint8_t NQD_DRIVER_INFO_V4 = 4; // adds jxiLevel and featureList; old drivers refuse it

inline constexpr uint8_t NQD_DRIVER_TYPE_LINUX = 16;
inline constexpr uint8_t NQD_DRIVER_TYPE_SOLARIS = 20;
inline constexpr uint8_t NQD_DRIVER_TYPE_COMSTAR = 22;

inline constexpr uint64_t NQD_FEATURE_DIAGNOSTICS = 0x1;
inline constexpr uint64_t NQD_FEATURE_RESET = 0x20;
inline constexpr uint64_t NQD_FEATURE_VOLATILE_WWN = 0x40;
inline constexpr uint64_t NQD_FEATURE_PERSIST_LINK_DOWN = 0x400;
inline constexpr uint64_t NQD_FEATURE_EXTENDED_MBOX = 0x1000;

struct NqdDriverInfo {
    uint8_t drvInfoVer; // in: the version asked for; out: the version answered
    uint8_t drvType;
    uint8_t reserved0[2];
    uint8_t driverLevel;
    uint8_t reserved1[3];
    char driverVersion[16];
    char driverName[16];
    uint8_t reserved2[44];
    uint8_t wwpn[8];
    uint8_t wwnn[8];
    uint8_t reserved3[36];
    uint32_t jxiLevel;
    uint32_t reserved4;
    uint64_t featureList; // NQD_FEATURE_*
};
static_assert(sizeof(NqdDriverInfo) == 152 && offsetof(NqdDriverInfo, driverName) == 24 &&
              offsetof(NqdDriverInfo, wwpn) == 84 && offsetof(NqdDriverInfo, jxiLevel) == 136 &&
              offsetof(NqdDriverInfo, featureList) == 144);

/// Fills a record that is zero but for its version.
NQD_API uint32_t NQD_GetDrvInfo(uint32_t board, NqdDriverInfo* info);

inline constexpr uint32_t NQD_VPD_INFO_VERSION = 1;

/// What the driver has picked out of the adapter's VPD. A text that fills its field has no terminator.
struct NqdVpdInfo {
    uint32_t version; // in: NQD_VPD_INFO_VERSION
    char description[256];
    char modelName[80];
    char programTypes[256]; // the images that the adapter takes, as in "T2:0X12,13T3:4"
    char channel[20];       // "0" or "1"
};
static_assert(sizeof(NqdVpdInfo) == 616 && offsetof(NqdVpdInfo, modelName) == 260 &&
              offsetof(NqdVpdInfo, programTypes) == 340);

NQD_API uint32_t GetVPDInfo(uint32_t board, NqdVpdInfo* info, uint32_t length);

// ---- Mailboxes ----
// A block is an array of host-order words (platform/mailbox.h). The reply is left in it.

/// Sends a 256-byte block once.
NQD_API uint32_t IssueMbox(uint32_t board, uint32_t* block, uint32_t requestSize, uint32_t replySize);

/// Sends a 256-byte block, again while the adapter is busy.
NQD_API uint32_t NQD_IssueMboxWithRetry(uint32_t board, uint32_t* block, uint32_t requestSize, uint32_t replySize,
                                        uint32_t retries, uint32_t timeout);

/// Sends a JXI-4 block of `words` words: 64 for a plain command, more when a payload follows the mailbox. Besides the
/// usual results it can return the mailbox statuses 0xFA and 0xFC-0xFF.
NQD_API uint32_t NQD_IssueMboxWithRetryV2(uint32_t board, uint32_t* block, uint32_t words, uint32_t retries,
                                          uint32_t timeout);

inline constexpr size_t NQD_EXTENSION_SIZE = 1000;

/// Sends a 256-byte block whose data travel in `extension`, a buffer of NQD_EXTENSION_SIZE bytes. `dataWord` is the
/// word of the block at which the data would otherwise begin.
NQD_API uint32_t NQD_IssueMboxWithRetryEx(uint32_t board, uint32_t* block, void* extension, uint8_t dataWord,
                                          uint32_t inWords, uint32_t outWords, uint32_t retries, uint32_t timeout);

// Results of NQD_IssueDumpMBox.
inline constexpr uint32_t NQD_DUMP_UNSUPPORTED = 2;
inline constexpr uint32_t NQD_DUMP_NO_REGION = 3;
inline constexpr uint32_t NQD_DUMP_NOT_INITIALIZED = 4;
inline constexpr uint32_t NQD_DUMP_EMPTY = 5;
inline constexpr uint32_t NQD_DUMP_BAD_REGION = 6;

/// Reads a configuration region or transceiver page (`type` is a dump type of platform/mailbox_codes.h). `length` is
/// the room on entry and the bytes delivered on return.
NQD_API uint32_t NQD_IssueDumpMBox(uint32_t board, uint32_t type, uint32_t port, uint32_t region, uint32_t offset,
                                   void* buffer, uint32_t* length);

/// Initialises, writes or cleans up a configuration region (`type` is an update type of platform/mailbox_codes.h).
NQD_API uint32_t NQD_IssueUpdateCfgMBox(uint32_t board, uint32_t type, uint32_t region, const void* data,
                                        uint32_t length, uint32_t* answer);

// ---- Registers, memory and PCI space ----

inline constexpr uint32_t NQD_REG_HOST_ATTENTION = 0;
inline constexpr uint32_t NQD_REG_HOST_STATUS = 8;
inline constexpr uint32_t NQD_REG_HOST_CONTROL = 12;
inline constexpr uint32_t NQD_REG_BUS_CONFIG = 20;

// Bits of the host status register.
inline constexpr uint32_t HS_MBRDY = 1U << 22; // the mailbox takes commands
inline constexpr uint32_t HS_FFRDY = 1U << 23; // the firmware runs

NQD_API uint32_t ReadCtlReg(uint32_t board, uint32_t* value, uint32_t offset);
NQD_API uint32_t WriteCtlReg(uint32_t board, const uint32_t* value, uint32_t offset);

/// Reads `length` bytes of adapter memory, as host-order words.
NQD_API uint32_t ReadMem(uint32_t board, uint32_t* buffer, uint32_t address, uint32_t length);

/// Both read configuration space as raw bytes in PCI (little-endian) order.
NQD_API uint32_t ReadPciCfg(uint32_t board, void* buffer, uint32_t offset, uint32_t length);
NQD_API uint32_t NQD_ReadPciCfg(uint32_t board, void* buffer, uint32_t offset, uint32_t length);

inline constexpr uint32_t NQD_DRIVER_DUMP_MORE_DATA = 3;

/// Reads the driver's copy of one of the board's interface structures (regions 0-7) as host-order words. `length` is
/// the room in bytes on entry and the region's size on return, also with NQD_DRIVER_DUMP_MORE_DATA.
NQD_API uint32_t NQD_GetDriverDumpRegion(uint32_t board, uint32_t region, void* buffer, uint32_t* length);

// ---- Board state ----

inline constexpr uint32_t DDI_SHOW = 0; // only asks
inline constexpr uint32_t DDI_ONDI = 1;
inline constexpr uint32_t DDI_OFFDI = 2;
inline constexpr uint32_t DDI_INITFFDI = 3; // warm start
inline constexpr uint32_t DDI_FFS_DUMP = 4; // has the firmware write its dump object

/// Takes the board on line (DDI_ONDI) or off line (DDI_OFFDI).
NQD_API uint32_t SetBrdEnv(uint32_t board, uint32_t state);

/// Changes the board's state. Returns the state reached, not a status; 0 when there is no such board.
NQD_API uint32_t NQD_SetDumpEnv(uint32_t board, uint32_t state);

inline constexpr uint32_t NQD_RESET_PORT = 1;
inline constexpr uint32_t NQD_RESET_FIRMWARE = 3; // also starts newly written firmware

NQD_API uint32_t NQD_ResetAdapter(uint32_t board, uint32_t type);
