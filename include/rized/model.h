/*
 * The flat interface of the adapter model: what the library knows about the local Fibre Channel ports and about the
 * NIC, iSCSI and FCoE functions of the converged adapters.
 *
 * Outputs belong to the caller. A text is copied with its terminator as far as the room allows, so a text that was cut
 * has none. The functions that say "asks the adapter" wait for the converged-adapter daemon; the others answer from
 * memory. Until TvnInitCNAMgmt() has run, those about converged functions return RM_STATUS_ERROR_NOT_SUPPORTED unless
 * they say otherwise.
 */
#ifndef RIZED_MODEL_H
#define RIZED_MODEL_H

#include <rized/converged.h>
#include <rized/diagnostics.h>
#include <rized/types.h>

#include <stdbool.h>

RIZED_BEGIN_DECLS

/** What TvnRefreshCNAAttrs() reads again. */
enum {
    RM_REFRESH_ADAPTER = 1,   /**< The adapter, unless the function was refreshed in the last 3 seconds. */
    RM_REFRESH_PHYSICAL = 2,  /**< The port and the function, likewise. */
    RM_REFRESH_DISCOVERY = 4, /**< The adapter, the port and the function's identity, always. */
    RM_REFRESH_LINK = 8,      /**< The link states of the port and the function, always. */
    RM_REFRESH_ALL = 10       /**< RM_REFRESH_ADAPTER and RM_REFRESH_PHYSICAL. */
};

/** The operations of TvnCNABeaconing(). */
enum { RM_BEACON_GET = 0, RM_BEACON_SET = 1 };

/** The room that TvnCNAGetPortSpeed() needs. */
enum { RM_PORT_SPEED_TEXT_SIZE = 255 };

/* ---- The converged adapters as a whole ---- */

/**
 * Discovers the converged adapters and numbers their NIC functions and iSCSI logical HBAs from 256. Asks the adapters.
 *
 * @param recreate when not 0, an existing model is dropped and built again; no other call may be in progress then.
 * @return RM_STATUS_OK when the adapters could be listed, else RM_STATUS_ERROR.
 */
RIZED_API RM_STATUS TvnInitCNAMgmt(uint8_t recreate);

/**
 * Counts the NIC functions and iSCSI logical HBAs; 0 while the daemon does not answer. Asks the daemon.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR when the adapters could not be listed, and the count is 0 then;
 *         RM_STATUS_ERROR_ARG for a null count.
 */
RIZED_API RM_STATUS TvnGetCNABoardCount(uint32_t* count);

/** Whether the converged-adapter daemon answers now. */
RIZED_API bool TvnIsQunaRunning(void);

/**
 * Sets the trace level of the converged-adapter library; RM_STATUS_ERROR_HARDWARE_UNSUPPORTED before TvnInitCNAMgmt().
 */
RIZED_API RM_STATUS TvnSetQunaDebugLevel(uint32_t level);

/** Whether a virtual NIC function has been seen, which means that this host is a virtual machine. */
RIZED_API bool TvnIsRunningInVM(void);

/* ---- Names, board numbers and tree nodes of converged functions ---- */

/**
 * Gives the board number of a function or iSCSI logical HBA; RM_STATUS_ERROR_NOT_SUPPORTED for an unknown name,
 * RM_STATUS_ERROR_ARG for a null output.
 */
RIZED_API RM_STATUS TvnGetCNABoardNum(HBA_NAME name, uint32_t* board);

/**
 * Gives the name of the function or iSCSI logical HBA with a board number; RM_STATUS_ERROR_NOT_SUPPORTED for an unknown
 * number, RM_STATUS_ERROR_ARG for a null output.
 */
RIZED_API RM_STATUS TvnGetCNAHbaName(uint32_t board, HBA_NAME* name);

/**
 * Gives the management-tree nodes of a NIC or iSCSI function and of its adapter.
 *
 * @param logicalTag for iSCSI only: receives the node of the logical HBA that the name or `index` selects.
 * @param index only for the name of the iSCSI function itself. In: which logical HBA. Out: how many there are.
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null `adapterTag` or `functionTag`; RM_STATUS_ERROR for an unknown
 *         name or a null `logicalTag` or `index` that the name needs; RM_STATUS_ERROR_ILLEGAL_INDEX for an index out of
 *         range (the first two nodes are still given); RM_STATUS_ERROR_NOT_SUPPORTED for an FCoE function.
 */
RIZED_API RM_STATUS TvnGetCNATags(HBA_NAME name, uint32_t* adapterTag, uint32_t* functionTag, uint32_t* logicalTag,
                                  uint32_t* index);

/**
 * Gives the management-tree nodes of a function's adapter and physical port; RM_STATUS_ERROR_NOT_SUPPORTED when either
 * is not known, RM_STATUS_ERROR_ARG for a null output.
 */
RIZED_API RM_STATUS TvnGetCNAPortDiscoConfigTags(HBA_NAME name, uint32_t* adapterTag, uint32_t* portTag);

/** As TvnGetCNAPortDiscoConfigTags(), by board number. */
RIZED_API RM_STATUS TvnGetCNAPortDiscoConfigTagsByBoardNum(uint32_t board, uint32_t* adapterTag, uint32_t* portTag);

/**
 * Lists the functions that share a physical port with the named one, itself included.
 *
 * @param count in: the room of `list`. Out: the number of functions.
 * @return RM_STATUS_OK; RM_STATUS_ERROR_MORE_DATA when the room is too small; RM_STATUS_ERROR for a null argument or a
 *         name without a port.
 */
RIZED_API RM_STATUS TvnCNAGetFunctionsOnPort(HBA_NAME name, HBA_NAME* list, uint32_t* count);

/**
 * Gives the name of the first FCoE function of the named function's adapter; RM_STATUS_ERROR when there is none,
 * RM_STATUS_ERROR_ARG for a null output.
 */
RIZED_API RM_STATUS TvnGetFcoeWwpn(HBA_NAME name, HBA_NAME* wwpn);

/** Whether the function is on a chip of the first Wavebreaker generation. */
RIZED_API bool TvnIsWQ2(HBA_NAME name);

/* ---- Attributes of converged functions ---- */

/**
 * Brings the cached attributes of a function up to date. May ask the adapter.
 *
 * @param scope one of the RM_REFRESH_ values.
 * @return RM_STATUS_OK; RM_STATUS_ERROR for an unknown name; otherwise a failed read, after which the old values stay.
 */
RIZED_API RM_STATUS TvnRefreshCNAAttrs(HBA_NAME name, uint32_t scope);

/**
 * Gives one cached attribute as text, in at most `length` bytes. An id that belongs to another kind of function leaves
 * the output unchanged and still succeeds, so clear the output first.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR for an unknown name or id, a null output or a length above 256;
 *         RM_STATUS_ERROR_COMMAND_UNSUPPORTED for a value that this adapter does not have.
 */
RIZED_API RM_STATUS TvnGetCNAAttrString(HBA_NAME name, uint32_t id, void* buffer, uint32_t length);

/**
 * As TvnGetCNAAttrString(), for a 32-bit value; RM_STATUS_ERROR_NOT_SUPPORTED for an SR-IOV state that does not apply.
 */
RIZED_API RM_STATUS TvnGetCNAAttrInt32(HBA_NAME name, uint32_t id, uint32_t* value);

/** As TvnGetCNAAttrString(), for the 64-bit counters of a 10GBASE-T port. */
RIZED_API RM_STATUS TvnGetCNAAttrInt64(HBA_NAME name, uint32_t id, uint64_t* value);

/**
 * Gives the current, greatest or least speed of a function as text. Asks the driver for the limit of an FCoE function.
 *
 * @param text has room for RM_PORT_SPEED_TEXT_SIZE bytes.
 * @param id the attribute id of the speed.
 * @param fcSpeed the HBA API's speed code, needed only for the current speed of an FCoE function.
 * @return RM_STATUS_OK; RM_STATUS_ERROR for a null text; RM_STATUS_ERROR_NOT_SUPPORTED for an unknown name or a speed
 *         that the function does not have.
 */
RIZED_API RM_STATUS TvnCNAGetPortSpeed(HBA_NAME name, char* text, uint32_t id, const uint32_t* fcSpeed);

/**
 * Reads the PCI configuration space of a NIC or iSCSI function as host-order words. Asks the adapter.
 *
 * @param length a multiple of 4, at most 316. Only the first 256 bytes exist; the rest of the buffer is left alone.
 * @return RM_STATUS_OK; RM_STATUS_ERROR for a null buffer; RM_STATUS_ERROR_ARG for another length;
 *         RM_STATUS_ERROR_NOT_SUPPORTED for an FCoE function or an unknown name.
 */
RIZED_API RM_STATUS TvnCNAReadPCIRegisters(HBA_NAME name, void* buffer, uint32_t length);

/* ---- Tests and settings of converged ports and adapters; all ask the adapter ---- */

/**
 * Reads (RM_BEACON_GET) or sets (RM_BEACON_SET) the locator light of a function's port.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR for a null state; RM_STATUS_ERROR_NOT_SUPPORTED for an unknown name or
 *         operation; RM_STATUS_ERROR_COMMAND_UNSUPPORTED for setting a light that cannot be read;
 *         RM_STATUS_ERROR_BEACON_IN_USE while another port's light is on.
 */
RIZED_API RM_STATUS TvnCNABeaconing(HBA_NAME name, uint8_t operation, RM_BEACON_STATE* state);

/**
 * Runs a DMA or loopback test on the calling thread and adds its counts to `results`. Another thread ends it early by
 * storing RM_DIAG_STATE_CANCELING in DiagState; the record is accessed by atomic words only.
 *
 * @param infinite when not 0, `cycles` is ignored and the test runs until it is cancelled or stops on an error.
 * @param pattern a text in a buffer of at least 8 bytes; one of fewer than 3 characters is filled up to 8 in place.
 * @return RM_STATUS_OK when the last run passed; RM_STATUS_ERROR_NOT_SUPPORTED for an unknown name; else
 *         RM_STATUS_ERROR, also for a null pattern or results, with nothing run.
 */
RIZED_API RM_STATUS TvnCNALoopback(HBA_NAME name, RM_DIAG_TEST test, uint32_t cycles, uint32_t stopOnErrors,
                                   uint32_t infinite, char* pattern, rm_diag_results* results);

/**
 * Runs the self-test of a 10GBASE-T PHY and leaves its outcome in DiagStatus.
 *
 * @return RM_STATUS_OK when the test ran, whatever its outcome; RM_STATUS_ERROR for null results;
 *         RM_STATUS_ERROR_NOT_SUPPORTED for an unknown name.
 */
RIZED_API RM_STATUS TvnCNAMDIOSelfTest(HBA_NAME name, rm_diag_results* results);

/** Runs the cable test of a 10GBASE-T port and fills both records; statuses as TvnCNAMDIOSelfTest(). */
RIZED_API RM_STATUS TvnCNATDRTest(HBA_NAME name, rm_diag_results* results, _RM_TDR_RESULTS* cable);

/**
 * Reads the transmit throttle of a port of the Istrelmoor generation; RM_STATUS_ERROR for a null output,
 * RM_STATUS_ERROR_COMMAND_UNSUPPORTED for any other failure.
 */
RIZED_API RM_STATUS TvnCNAGetPfcThrottle(HBA_NAME name, uint32_t* value);

/**
 * Sets the transmit throttle of a port of the Istrelmoor generation; RM_STATUS_ERROR_COMMAND_UNSUPPORTED for any
 * failure.
 */
RIZED_API RM_STATUS TvnCNASetPfcThrottle(HBA_NAME name, uint32_t value);

/** No adapter can switch VN-Tag on or off: always RM_STATUS_ERROR_COMMAND_UNSUPPORTED. */
RIZED_API RM_STATUS TvnCNASetVNTagState(HBA_NAME name, uint32_t state);

/**
 * LRM_SetVNTagConfigInfo() without its checks of the file; RM_STATUS_ERROR_ARG for a null record,
 * RM_STATUS_ERROR_COMMAND_UNSUPPORTED before TvnInitCNAMgmt().
 */
RIZED_API RM_STATUS TvnCNASetVNTagConfigInfo(HBA_NAME name, const rmvntagconfigInfo* config);

/** See LRM_SetPhyPortSpeedSettings(); RM_STATUS_ERROR_COMMAND_UNSUPPORTED before TvnInitCNAMgmt(). */
RIZED_API RM_STATUS TvnCNASetPhyPortSpeed(HBA_NAME name, const char* speed, RM_PHY_SPEED_MODE mode, int cableLength);

/** See LRM_GetAdapterPersonalityInfo(); RM_STATUS_ERROR_COMMAND_UNSUPPORTED before TvnInitCNAMgmt(). */
RIZED_API RM_STATUS TvnCNAGetAdapterPersonalityInfo(HBA_NAME name, RM_PersonalityInfo* info);

/** See LRM_ChangeAdapterPersonality(); RM_STATUS_ERROR_COMMAND_UNSUPPORTED before TvnInitCNAMgmt(). */
RIZED_API RM_STATUS TvnCNAChangeAdapterPersonality(HBA_NAME name, const char* personality);

/** See LRM_EraseAdapterConfig(); RM_STATUS_ERROR_COMMAND_UNSUPPORTED before TvnInitCNAMgmt(). */
RIZED_API RM_STATUS TvnCNAEraseConfig(HBA_NAME name, uint32_t scope, uint32_t reserved);

/** See LRM_CNA_GetEventLog(). */
RIZED_API RM_STATUS TvnGetCNAEventLog(HBA_NAME name, _RM_CNA_EVENT_LOG* log);

/** See LRM_CNA_ClearEventLog(). */
RIZED_API RM_STATUS TvnClearCNAEventLog(HBA_NAME name);

/* ---- Boards of the adapter access library: Fibre Channel ports and FCoE functions ---- */

/**
 * Gives one 32-bit attribute of a board, as it was read at start-up.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null output; RM_STATUS_ERROR_NOT_TAVRIN_PORT for an unknown board;
 *         RM_STATUS_ERROR_NOT_SUPPORTED for an id that is not kept or a value that the driver did not report.
 */
RIZED_API RM_STATUS TvnGetFCAttrInt32ByWwn(HBA_NAME name, uint32_t id, uint32_t* value);
/** As TvnGetFCAttrInt32ByWwn(), by board number. */
RIZED_API RM_STATUS TvnGetFCAttrInt32ByBoardNum(uint32_t board, uint32_t id, uint32_t* value);

/** As TvnGetFCAttrInt32ByWwn(), for the driver's 64 feature flags. */
RIZED_API RM_STATUS TvnGetFCAttrInt64ByWwn(HBA_NAME name, uint32_t id, uint64_t* value);
/** As TvnGetFCAttrInt64ByWwn(), by board number. */
RIZED_API RM_STATUS TvnGetFCAttrInt64ByBoardNum(uint32_t board, uint32_t id, uint64_t* value);

/**
 * As TvnGetFCAttrInt32ByWwn(), for a text; RM_STATUS_ERROR for one that the VPD lacks,
 * RM_STATUS_ERROR_COMMAND_UNSUPPORTED for the ports of an unshared ASIC.
 */
RIZED_API RM_STATUS TvnGetFCAttrStringByWwn(HBA_NAME name, uint32_t id, void* buffer, uint32_t length);
/** As TvnGetFCAttrStringByWwn(), by board number. */
RIZED_API RM_STATUS TvnGetFCAttrStringByBoardNum(uint32_t board, uint32_t id, void* buffer, uint32_t length);

/** The number of a board's physical port; 0xFFFFFFFF when it is not known. */
RIZED_API uint32_t TvnGetPortNumber(uint32_t board);

/** Whether the board is known and speaks the JXI-4 host interface. */
RIZED_API bool TvnIsJxi4(uint32_t board);

/** Whether the board has been matched with the FCoE function of a converged adapter. */
RIZED_API bool TvnIsFCoEMapped(uint32_t board);

/** The driver of a board cannot change while the library is loaded: does nothing and returns RM_STATUS_OK. */
RIZED_API RM_STATUS TvnUpdateDriverType(uint32_t board, uint8_t driverType);

/* ---- Boards and converged functions alike ---- */

/**
 * Gives the serial number in the VPD, in at most `length` bytes.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null buffer; RM_STATUS_ERROR for a board whose VPD has none;
 *         RM_STATUS_ERROR_NOT_TAVRIN_PORT for an unknown name.
 */
RIZED_API RM_STATUS TvnGetVpdSerialNumber(HBA_NAME name, void* buffer, uint32_t length);

/**
 * Gives the PCI identity that was read at start-up.
 *
 * @param headerFlag receives 1 for a board of a multi-function device, else 0.
 * @return RM_STATUS_OK; RM_STATUS_ERROR for an unknown board number; RM_STATUS_ERROR_ARG when any output is null.
 */
RIZED_API RM_STATUS TvnGetPciIds(uint32_t board, uint16_t* deviceId, uint16_t* vendorId, uint16_t* subDeviceId,
                                 uint16_t* subVendorId, uint8_t* revision, uint8_t* headerFlag);

/**
 * Gives the name of PCI function 0 of the adapter that has the named port or function; RM_STATUS_ERROR when there is
 * none, RM_STATUS_ERROR_ARG for a null output.
 */
RIZED_API RM_STATUS TvnGetFunction0(HBA_NAME name, HBA_NAME* function0);

/**
 * The position, from 1, of the port's adapter among those that share its serial number; 0 when it shares it with none.
 */
RIZED_API uint32_t TvnGetAsicNumber(HBA_NAME name);

RIZED_END_DECLS

#endif
