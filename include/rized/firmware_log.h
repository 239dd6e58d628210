/* What the firmware modules of a converged controller log, and where to. The log itself is fetched by
 * LRM_GenerateEfdDump. All calls wait for the converged-adapter daemon, and besides the statuses that they name they
 * return RM_STATUS_ERROR_NOT_SUPPORTED for an adapter without these settings, RM_STATUS_ERROR for a name that is no
 * converged function or a trace level that has no code, and RM_STATUS_ERROR_MAL when the daemon fails. */
#ifndef RIZED_FIRMWARE_LOG_H
#define RIZED_FIRMWARE_LOG_H

#include <rized/types.h>

RIZED_BEGIN_DECLS

#define RM_WQ_LOG_MAX_MODES 4
#define RM_WQ_LOG_MAX_MODULES 64

/** As a mask of a module that is written: the mask stays as it is. */
#define RM_WQ_LOG_KEEP_MASK (-1)

/* Trace levels. The codes from FIRST to LAST are the firmware's levels 0, 1, 4, 5, 8, 16, 32, 48, 64 and 128. */
#define RM_WQ_TRACE_KEEP 0U /**< in a module that is written: the level stays as it is */
#define RM_WQ_TRACE_OFF 1U
#define RM_WQ_TRACE_FIRST 2U
#define RM_WQ_TRACE_LAST 11U

/* Bits of SupportedModes. */
#define RM_WQ_LOG_MODE_UART 0x1U
#define RM_WQ_LOG_MODE_RAM 0x2U

/** How a module logs to one destination. Texts are padded with zeros; one that fills its field has no terminator. */
typedef struct RM_WQ_EVENT_LOG_MODE {
    int32_t PortMask;        /**< 0 to 15 */
    int32_t PCIFunctionMask; /**< 0 to 255 on a Nerith adapter, else 0 to 15 */
    uint32_t TraceLevel;
    char Mode[8]; /**< "UART", "RAM", "NVRAM" or "TFTP"; an empty name ends the list */
} RM_WQ_EVENT_LOG_MODE;
RIZED_ASSERT_OFFSET(RM_WQ_EVENT_LOG_MODE, Mode, 12);
RIZED_ASSERT_SIZE(RM_WQ_EVENT_LOG_MODE, 20);

typedef struct RM_WQ_EVENT_LOG_MODULE {
    RM_WQ_EVENT_LOG_MODE Modes[RM_WQ_LOG_MAX_MODES];
    char ModuleName[32];
} RM_WQ_EVENT_LOG_MODULE;
RIZED_ASSERT_OFFSET(RM_WQ_EVENT_LOG_MODULE, ModuleName, 80);
RIZED_ASSERT_SIZE(RM_WQ_EVENT_LOG_MODULE, 112);

typedef struct RM_WQ_EVENT_LOG_CONFIG_DATA {
    uint32_t MaxLogEntries;
    uint32_t LogEntrySize;
    uint32_t NumSupportedModes;
    uint32_t NumModules;
    uint32_t SupportedModes; /**< RM_WQ_LOG_MODE_ bits */
    char LoggingType[32];
    RM_WQ_EVENT_LOG_MODULE Modules[RM_WQ_LOG_MAX_MODULES];
} RM_WQ_EVENT_LOG_CONFIG_DATA;
RIZED_ASSERT_OFFSET(RM_WQ_EVENT_LOG_CONFIG_DATA, LoggingType, 20);
RIZED_ASSERT_OFFSET(RM_WQ_EVENT_LOG_CONFIG_DATA, Modules, 52);
RIZED_ASSERT_SIZE(RM_WQ_EVENT_LOG_CONFIG_DATA, 7220);

/**
 * Reads the settings of all modules of the function's controller.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null record.
 */
RIZED_API RM_STATUS LRM_Get_WQ_EventLogConfigDataAll(HBA_NAME port, RM_WQ_EVENT_LOG_CONFIG_DATA* config);

/**
 * Changes the settings of the module that the record names. The record's mode names are turned to upper case.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null record; RM_STATUS_ERROR_PARAMETER_VALUE for an unknown module,
 *         an unknown first mode or a mask out of range.
 */
RIZED_API RM_STATUS LRM_Set_WQ_EventLogConfigDataModule(HBA_NAME port, RM_WQ_EVENT_LOG_MODULE* module);

/**
 * Has all modules log at one level, or stop with RM_WQ_TRACE_OFF. The four switches (0 or not) go to the firmware in
 * order, and select what the change applies to.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_PARAMETER_VALUE when all switches are 0.
 */
RIZED_API RM_STATUS LRM_Set_WQ_EventLogTraceLevel(HBA_NAME port, uint32_t traceLevel, uint32_t switch1,
                                                  uint32_t switch2, uint32_t switch3, uint32_t switch4);

/** Restores the default settings of all modules. */
RIZED_API RM_STATUS LRM_Set_WQ_DefaultLoggingConfig(HBA_NAME port);

RIZED_END_DECLS

#endif
