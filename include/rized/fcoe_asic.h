/* The Pelko FCoE ASIC of the Gorvik adapters: its settings, its firmware and its maintenance console.
 *
 * Reading or changing a setting waits up to three seconds for the port. Unless the port is online, the ASIC is in
 * maintenance mode meanwhile. Calls for one adapter are not kept apart: do not make two at once.
 */
#ifndef RIZED_FCOE_ASIC_H
#define RIZED_FCOE_ASIC_H

#include <rized/types.h>

/* The running image. */
#define RM_PELKO_FW_OPERATIONAL 0xABCD0001u
#define RM_PELKO_FW_GOLDEN 0xABCD0002u
#define RM_PELKO_FW_DIAGNOSTIC 0xABCD0003u

/** The values are the ASIC's own, and are passed on unchecked. */
typedef struct PelkoSettings {
    uint32_t PauseType;
    uint32_t Priority;
    uint32_t FcoeCos;
    uint32_t UifPortType;
    uint32_t FcoeFormat;
} PelkoSettings;
RIZED_ASSERT_SIZE(PelkoSettings, 20);

typedef struct PelkoParams {
    uint32_t FwVersion; /**< little-endian on every host */
    uint32_t ResetStatus;
    uint32_t MaintStatus; /**< 1 in maintenance mode, which the read itself may have entered */
    uint32_t FwType;      /**< RM_PELKO_FW_* */
    uint32_t DcxPresent;
    uint32_t LogConfigSize;
    uint32_t PanicLogSize;
    uint32_t FcoeFormatSupported;
    PelkoSettings defaults; /**< as configured */
    PelkoSettings current;  /**< as in use */
} PelkoParams;
RIZED_ASSERT_OFFSET(PelkoParams, DcxPresent, 16);
RIZED_ASSERT_OFFSET(PelkoParams, defaults, 32);
RIZED_ASSERT_OFFSET(PelkoParams, current, 52);
RIZED_ASSERT_SIZE(PelkoParams, 72);

enum {
    RM_PELKO_PARAM_PAUSE_TYPE = 1,
    RM_PELKO_PARAM_PAUSE_PRIORITY = 2,
    RM_PELKO_PARAM_FCOE_COS = 3,
    RM_PELKO_PARAM_UIF_PORT_TYPE = 4,
    RM_PELKO_PARAM_FCOE_FORMAT = 5,
    RM_PELKO_PARAM_PFC_FLAG = 6
};

/** The console's sub-commands, with their arguments. */
enum {
    RM_PELKO_TEST_RESET_OPERATIONAL = 1,
    RM_PELKO_TEST_RESET_GOLDEN = 2,
    RM_PELKO_TEST_MAINTENANCE_MODE = 3,
    RM_PELKO_TEST_NORMAL_MODE = 4,
    RM_PELKO_TEST_READ_MEMORY = 5,  /**< address; words, up to 1024 */
    RM_PELKO_TEST_WRITE_MEMORY = 6, /**< address; words, up to 4; the words */
    RM_PELKO_TEST_SET_FRU_DATA = 7, /**< the high and the low word of each of two MAC addresses; flags */
    RM_PELKO_TEST_LOOPBACK = 8,     /**< ASIC port; mode */
    RM_PELKO_TEST_DIAGNOSTIC = 9,   /**< loop count */
    RM_PELKO_TEST_PANIC = 10,
    RM_PELKO_TEST_ASIC_STATS = 21,
    RM_PELKO_TEST_CONFIG = 22,
    RM_PELKO_TEST_DIAG_LOG = 23,
    RM_PELKO_TEST_FRU_DATA = 24,
    RM_PELKO_TEST_INIT = 25,
    RM_PELKO_TEST_LOOPBACK_MODE = 26, /**< ASIC port, 0 or 1 */
    RM_PELKO_TEST_LIF_STATS = 27,     /**< LIF, 0 to 3 */
    RM_PELKO_TEST_LOG_CONFIG = 28,
    RM_PELKO_TEST_LOG_DATA = 29, /**< the log's index, or RM_PELKO_ALL_LOGS */
    RM_PELKO_TEST_PANIC_LOG = 30,
    RM_PELKO_TEST_PORT_STATS = 31, /**< ASIC port: 0 to 3 are Ethernet, 4 and 5 Fibre Channel */
    RM_PELKO_TEST_SFP_DATA = 32
};

#define RM_PELKO_ALL_LOGS 99u

RIZED_BEGIN_DECLS

/**
 * Reads the ASIC's state and the port's settings.
 *
 * @retval RM_STATUS_ERROR                      the port stayed busy or a command failed; the record may be half filled
 * @retval RM_STATUS_ERROR_ARG                  the record is null
 * @retval RM_STATUS_ERROR_NOT_TAVRIN_PORT      no local port has this name
 * @retval RM_STATUS_ERROR_COMMAND_UNSUPPORTED  not a Gorvik port
 */
RIZED_API RM_STATUS LRM_GetPelkoParams(HBA_NAME port, PelkoParams* params);

/**
 * Changes one setting.
 *
 * @param parameter  RM_PELKO_PARAM_*
 * @retval RM_STATUS_ERROR                       the port stayed busy or a command failed
 * @retval RM_STATUS_ERROR_PARAMETER_VALUE       no such parameter
 * @retval RM_STATUS_ERROR_HARDWARE_UNSUPPORTED  the PFC flag needs phase-2 firmware
 * @retval RM_STATUS_ERROR_COMMAND_UNSUPPORTED   not a Gorvik port
 */
RIZED_API RM_STATUS LRM_SetPelkoParam(HBA_NAME port, uint32_t parameter, uint32_t value);

/**
 * Converts a record to its big-endian transfer form, or back. The two records may be the same; with either null it does
 * nothing.
 */
RIZED_API void CRM_XfrPelkoParams(PelkoParams* destination, const PelkoParams* source);

/**
 * Checks the header, trailer and checksum of a firmware file of the ASIC. The library log tells what is wrong. The
 * library follows the symbolic links that root made, and no other.
 *
 * @retval RM_STATUS_ERROR_BAD_CHECKSUM      the file fails any check
 * @retval RM_STATUS_ERROR_OPENING_RESOURCE  the file cannot be read whole (one larger than 256 MiB, or one that
 *                                           changes size while it is read, among them), or is no regular file (a
 *                                           symbolic link that root did not make among them)
 * @retval RM_STATUS_ERROR_ARG               `path` is null
 */
RIZED_API RM_STATUS RM_VerifyPelkoFirmwareFileA(const char* path);

/** The same as RM_VerifyPelkoFirmwareFileA(); `path` is the same 8-bit text. */
RIZED_API RM_STATUS RM_VerifyPelkoFirmwareFileW(const char* path);

/**
 * Checks a file of the firmware repository, flashes it and restarts the ASIC, which takes the links of both ports
 * down. A failed attempt is repeated once, from the golden firmware. Waits until all is done.
 *
 * @param fileName  its directory is ignored
 * @param reserved  not used
 * @retval RM_STATUS_ERROR                      the download failed; the ASIC may be left on its golden firmware
 * @retval RM_STATUS_ERROR_ARG                  `fileName` is null
 * @retval RM_STATUS_ERROR_PATH_LENGTH          the file's path in the repository is longer than 259 characters
 * @retval RM_STATUS_ERROR_NOT_TAVRIN_PORT      no local port has this name
 * @retval RM_STATUS_ERROR_COMMAND_UNSUPPORTED  not a Gorvik port
 *
 * Also the statuses of RM_VerifyPelkoFirmwareFileA(), with nothing sent.
 */
RIZED_API RM_STATUS LRM_PelkoDownload(HBA_NAME port, const char* fileName, uint32_t reserved);

/** The same as LRM_PelkoDownload(); `fileName` is the same 8-bit text. */
RIZED_API RM_STATUS LRM_PelkoDownloadW(HBA_NAME port, const char* fileName, uint32_t reserved);

/**
 * For engineers: sends one command, whatever the port is doing, and prints it and its reply on standard output.
 *
 * @param test  RM_PELKO_TEST_*
 * @retval RM_STATUS_ERROR                  the command failed, or the port has no ASIC
 * @retval RM_STATUS_ERROR_ARG              no such sub-command, too many words to write, or a bad loopback port
 * @retval RM_STATUS_ERROR_PARAMETER_VALUE  another argument is out of range
 */
RIZED_API RM_STATUS LRM_PelkoTest(HBA_NAME port, uint32_t test, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4,
                                  uint32_t a5, uint32_t a6);

RIZED_END_DECLS

#endif
