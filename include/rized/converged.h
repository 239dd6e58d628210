/* Whole converged adapters and their physical ports: event log, personality, PHY speed, VN-Tag, stored settings. */
#ifndef RIZED_CONVERGED_H
#define RIZED_CONVERGED_H

#include <rized/types.h>

RIZED_BEGIN_DECLS

/** One event of an adapter's firmware log. */
typedef struct EventLog_Entry {
    uint32_t SequenceNumber;
    uint32_t TimeStamp;
    char Severity[256];
    char Description[256];
    uint32_t ErrorCode;
} EventLog_Entry;
RIZED_ASSERT_OFFSET(EventLog_Entry, Description, 264);
RIZED_ASSERT_OFFSET(EventLog_Entry, ErrorCode, 520);
RIZED_ASSERT_SIZE(EventLog_Entry, 524);

enum { RM_CNA_EVENT_LOG_MAX_ENTRIES = 1024 };

/** An adapter's firmware log. The caller allocates it with room for as many entries as it wants. */
typedef struct _RM_CNA_EVENT_LOG {
    uint32_t NumberOfEntries; /**< In: the room. Out: the number of entries in the log. */
    EventLog_Entry Entries[1];
} _RM_CNA_EVENT_LOG;
RIZED_ASSERT_OFFSET(_RM_CNA_EVENT_LOG, Entries, 4);

/** One personality, that is one set of protocols that an adapter can run. */
typedef struct RM_PersonalityEntry {
    char Name[20];
    uint8_t Reserved[44];
} RM_PersonalityEntry;
RIZED_ASSERT_SIZE(RM_PersonalityEntry, 64);

/** The personalities of an adapter. The caller allocates it with room for as many entries as it wants. */
typedef struct RM_PersonalityInfo {
    uint32_t NumberOfEntries;       /**< In: the room. Out: the number of personalities that the adapter offers. */
    uint32_t CurrentPersonalityInd; /**< The entry that runs now; left alone when none matches. */
    uint32_t ConfigPersonalityInd;  /**< The entry that runs after a restart; left alone when none matches. */
    uint32_t Reserved;
    RM_PersonalityEntry Entries[1];
} RM_PersonalityInfo;
RIZED_ASSERT_OFFSET(RM_PersonalityInfo, Entries, 16);

/** How the PHY of a port arrives at its speed. */
typedef uint32_t RM_PHY_SPEED_MODE;
enum { RM_PHY_SPEED_MODE_DEFAULT = 1, RM_PHY_SPEED_MODE_AUTO_NEGOTIATE = 2, RM_PHY_SPEED_MODE_FORCE = 3 };

enum { RM_VNTAG_CONFIG_VERSION = 1 };

/** A request to provision a VN-Tag profile from a file. */
typedef struct rmvntagconfigInfo {
    uint8_t Version; /**< RM_VNTAG_CONFIG_VERSION. */
    uint8_t Reserved[3];
    char FilePath[512];
} rmvntagconfigInfo;
RIZED_ASSERT_OFFSET(rmvntagconfigInfo, FilePath, 4);
RIZED_ASSERT_SIZE(rmvntagconfigInfo, 516);

/** Whose stored settings an erase removes. */
enum { RM_ERASE_SCOPE_ADAPTER = 101, RM_ERASE_SCOPE_PORT = 102, RM_ERASE_SCOPE_FUNCTION = 103 };

/** The one module whose traces LRM_SetDebugTraces() controls, the converged-adapter library, and its top level. */
enum { RM_TRACE_MODULE_QUNA = 'j', RM_TRACE_LEVEL_MAX = 6 };

/*
 * Each function below takes the name of any function of the adapter or port concerned, and waits for the
 * converged-adapter daemon to answer. A failure that the daemon reports gives RM_STATUS_ERROR_MAL.
 */

/**
 * Reads the firmware event log of an adapter into the caller's record. A log that cannot be read counts as empty.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_MORE_DATA with the number needed in NumberOfEntries when the room is too small;
 *         RM_STATUS_ERROR_NOT_SUPPORTED for a name that is no converged function; RM_STATUS_ERROR for a null record.
 */
RIZED_API RM_STATUS LRM_CNA_GetEventLog(HBA_NAME name, _RM_CNA_EVENT_LOG* log);

/**
 * Empties the firmware event log of an adapter.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_NOT_SUPPORTED for a name that is no converged function.
 */
RIZED_API RM_STATUS LRM_CNA_ClearEventLog(HBA_NAME name);

/**
 * Lists the personalities of an adapter in the caller's record, and tells which one runs and which is configured.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_MORE_DATA with the number needed in NumberOfEntries when the room is too small;
 *         RM_STATUS_ERROR_ARG for a null record; RM_STATUS_ERROR for a name that is no converged function;
 *         RM_STATUS_ERROR_AVAILABLE_PERSONALITIES or RM_STATUS_ERROR_CONFIGURED_PERSONALITY when the adapter cannot
 *         tell.
 */
RIZED_API RM_STATUS LRM_GetAdapterPersonalityInfo(HBA_NAME name, RM_PersonalityInfo* info);

/**
 * Configures the personality that an adapter runs after its next restart. Only 19 characters of the name count.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null text; RM_STATUS_ERROR for a name that is no converged function;
 *         RM_STATUS_ERROR_INVALID_PERSONALITY for a personality that the adapter refuses.
 */
RIZED_API RM_STATUS LRM_ChangeAdapterPersonality(HBA_NAME name, const char* personality);

/**
 * Sets the speed of a physical port.
 *
 * @param speed one of the speed texts that the port's attributes offer; may be null for RM_PHY_SPEED_MODE_DEFAULT.
 * @param cableLength the length of a direct-attach cable, at most 255.
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for an unknown mode or too great a length;
 *         RM_STATUS_ERROR_COMMAND_UNSUPPORTED on the Istrelmoor generation and for a name that is no converged
 *         function; RM_STATUS_ERROR_HARDWARE_UNSUPPORTED or RM_STATUS_ERROR_SPEED_REQUIRED to
 *         RM_STATUS_ERROR_SPEED_UNSUPPORTED (430 to 434) when the adapter refuses the setting.
 */
RIZED_API RM_STATUS LRM_SetPhyPortSpeedSettings(HBA_NAME name, const char* speed, RM_PHY_SPEED_MODE mode,
                                                int32_t cableLength);

/**
 * Provisions the VN-Tag profile of a NIC function of the Istrelmoor generation from a file of 120 to 16320 bytes.
 * The last byte of the caller's FilePath is set to zero. The library follows the symbolic links that root made, and
 * no other. The file is read once: the adapter gets a private copy of the bytes whose size was checked.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null record, another version, or a path that is empty or longer than
 *         255 characters; RM_STATUS_ERROR_OPENING_RESOURCE when the file cannot be opened or is no regular file (a
 *         symbolic link that root did not make among them), or when its copy cannot be made;
 *         RM_STATUS_ERROR_INVALID_FILE for a file of another size;
 *         RM_STATUS_ERROR_COMMAND_UNSUPPORTED for any other kind of function.
 */
RIZED_API RM_STATUS LRM_SetVNTagConfigInfo(HBA_NAME name, rmvntagconfigInfo* config);

/**
 * Erases the stored settings of an adapter, a physical port, or one NIC or iSCSI function.
 *
 * @param scope one of the RM_ERASE_SCOPE_ values.
 * @param reserved is not used.
 * @return RM_STATUS_REBOOT_REQUIRED when the settings are erased and the host must be restarted (RM_STATUS_OK for an
 *         iSCSI function); RM_STATUS_ERROR_TARGET_HAS_SESSIONS for an iSCSI function with sessions; RM_STATUS_ERROR_ARG
 *         for another scope; RM_STATUS_ERROR_COMMAND_UNSUPPORTED for the scope of an FCoE function and for a name that
 *         is no converged function; RM_STATUS_ERROR for a function whose port is not known.
 */
RIZED_API RM_STATUS LRM_EraseAdapterConfig(HBA_NAME name, uint32_t scope, uint32_t reserved);

/**
 * Sets how much the converged-adapter library writes to its own log.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for another module than RM_TRACE_MODULE_QUNA or a level above
 *         RM_TRACE_LEVEL_MAX; RM_STATUS_ERROR_HARDWARE_UNSUPPORTED before LRM_InitLib().
 */
RIZED_API RM_STATUS LRM_SetDebugTraces(uint8_t module, uint32_t level);

RIZED_END_DECLS

#endif
