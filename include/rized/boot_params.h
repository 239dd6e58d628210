/* Boot-from-SAN parameters of a Fibre Channel port, for the x86 BIOS, EFI and OpenBoot.
 *
 * All numbers are in host order. The lettered options are carried to and from the boot code; the library gives
 * them no meaning. */
#ifndef RIZED_BOOT_PARAMS_H
#define RIZED_BOOT_PARAMS_H

#include <rized/types.h>

RIZED_BEGIN_DECLS

/** The number of boot devices that the x86 BIOS and EFI keep. */
#define RM_BOOT_DEVICE_COUNT 8

/** The value of a link speed, topology or hard AL_PA that does not apply to the port. */
#define RM_BOOT_NOT_APPLICABLE 0xFFFFFFFFU

/** One setting and its range. A write looks at `value` only. */
typedef struct BootParamRecord {
    uint32_t value;
    uint32_t defaultValue;
    uint32_t minimum;
    uint32_t maximum;
} BootParamRecord;
RIZED_ASSERT_SIZE(BootParamRecord, 16);

/** A device to boot from, named by its port name, its D_ID or both; all zero when there is none. */
typedef struct BootDeviceX86 {
    uint8_t portName[8];
    uint32_t did; /**< 24 bits */
    uint32_t lun; /**< 0 to 255 */
} BootDeviceX86;
RIZED_ASSERT_SIZE(BootDeviceX86, 16);

typedef struct BootParamsX86 {
    uint32_t regionPresent;          /**< 1 when the adapter holds x86 settings; not looked at by a write */
    BootParamRecord bootBiosEnabled; /**< 0 or 1: the adapter offers its boot code to the host */
    BootParamRecord enable;          /**< 0 or 1: the boot code uses this port */
    BootParamRecord linkSpeed;       /**< 1, 2, 4, 8 or 16 Gb/s; 0 for no fixed speed */
    BootParamRecord topology;        /**< 0 to 3 */
    BootParamRecord reserved[2];
    BootParamRecord flagA;
    BootParamRecord optionB;  /**< 0 to 3 */
    BootParamRecord hardAlpa; /**< an arbitrated-loop address; 0 for none */
    BootParamRecord flagC;
    BootParamRecord flagD;
    BootParamRecord optionE; /**< 0 to 3 */
    BootParamRecord flagF;
    BootParamRecord flagG;
    BootDeviceX86 devices[RM_BOOT_DEVICE_COUNT];
} BootParamsX86;
RIZED_ASSERT_OFFSET(BootParamsX86, flagA, 100);
RIZED_ASSERT_OFFSET(BootParamsX86, hardAlpa, 132);
RIZED_ASSERT_OFFSET(BootParamsX86, devices, 228);
RIZED_ASSERT_SIZE(BootParamsX86, 356);

/** A device to boot from, named by its port name, its D_ID or both; all zero when there is none. */
typedef struct BootDeviceEFI {
    uint8_t portName[8];
    uint32_t did; /**< 24 bits */
    uint32_t reserved;
    uint64_t lun; /**< the adapter keeps the low 16 bits */
} BootDeviceEFI;
RIZED_ASSERT_OFFSET(BootDeviceEFI, lun, 16);
RIZED_ASSERT_SIZE(BootDeviceEFI, 24);

/** The settings that BootParamsX86 has too mean the same here. */
typedef struct BootParamsEFI {
    uint32_t regionPresent;
    BootParamRecord bootBiosEnabled;
    BootParamRecord enable;
    BootParamRecord linkSpeed;
    BootParamRecord topology;
    BootParamRecord reserved[2];
    BootParamRecord optionH; /**< 0 to 2 */
    BootParamRecord hardAlpa;
    BootParamRecord flagI;
    BootParamRecord countJ;  /**< 1 to 4096; a stored 0 reads back as 256 */
    BootParamRecord optionK; /**< 0 to 3 */
    BootParamRecord optionL; /**< 0 to 255 */
    uint32_t reserved2;
    BootDeviceEFI devices[RM_BOOT_DEVICE_COUNT];
} BootParamsEFI;
RIZED_ASSERT_OFFSET(BootParamsEFI, optionH, 100);
RIZED_ASSERT_OFFSET(BootParamsEFI, optionL, 180);
RIZED_ASSERT_OFFSET(BootParamsEFI, devices, 200);
RIZED_ASSERT_SIZE(BootParamsEFI, 392);

/** The settings that BootParamsX86 has too mean the same here. OpenBoot keeps one boot device. */
typedef struct BootParamsOB {
    uint32_t regionPresent;
    BootParamRecord bootBiosEnabled;
    BootParamRecord enable;
    BootParamRecord linkSpeed;
    BootParamRecord topology;
    BootParamRecord reserved;
    uint8_t optionM[8]; /**< a uint64_t in host order; it is not aligned, so reach it with memcpy */
    uint32_t reserved2[2];
    BootParamRecord hardAlpa;
    BootParamRecord optionN; /**< 0 to 3 */
    BootParamRecord flagO;
    uint32_t reserved3;
    uint8_t portName[8];
    uint32_t did;     /**< 24 bits */
    uint32_t optionP; /**< 0 to 255 */
    uint64_t reserved4;
    uint32_t lun; /**< 0 to 65535 */
    uint32_t reserved5;
} BootParamsOB;
RIZED_ASSERT_OFFSET(BootParamsOB, optionM, 84);
RIZED_ASSERT_OFFSET(BootParamsOB, hardAlpa, 100);
RIZED_ASSERT_OFFSET(BootParamsOB, portName, 152);
RIZED_ASSERT_OFFSET(BootParamsOB, reserved4, 168);
RIZED_ASSERT_OFFSET(BootParamsOB, lun, 176);
RIZED_ASSERT_SIZE(BootParamsOB, 184);

/**
 * Reads the port's x86 BIOS boot parameters into the caller's record. Settings that were never written read as
 * their initial values, with `regionPresent` 0. With a null record the raw flash regions are printed on standard
 * output instead.
 *
 * Waits for the adapter's answers, but takes no port lock.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_COMMAND_UNSUPPORTED when the port cannot boot from SAN;
 *         RM_STATUS_ERROR_NOT_SUPPORTED or RM_STATUS_ERROR_REGION_READ when the adapter lacks the command or a region;
 *         RM_STATUS_ERROR when the adapter fails or no port has the name.
 */
RIZED_API RM_STATUS LRM_GetBootParamsX86(HBA_NAME port, BootParamsX86* params);

/** As LRM_GetBootParamsX86, for EFI. */
RIZED_API RM_STATUS LRM_GetBootParamsEFI(HBA_NAME port, BootParamsEFI* params);

/** As LRM_GetBootParamsX86, for OpenBoot. */
RIZED_API RM_STATUS LRM_GetBootParamsOB(HBA_NAME port, BootParamsOB* params);

/**
 * Writes the port's x86 BIOS boot parameters to flash and switches its boot code on or off. The values are not
 * checked against their ranges. They replace any OpenBoot parameters, which share a flash region with them. With a
 * null record the settings and the hard AL_PA are cleared, and the port's non-volatile names are made afresh from
 * its current port name.
 *
 * Waits for the flash writes, and up to 3 seconds for the port lock when it switches the boot code. What was written
 * before a failure stays written.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_COMMAND_UNSUPPORTED when the port cannot boot from SAN;
 *         RM_STATUS_ERROR_REGION_INIT when a region cannot be written or rebuilt; a status of LRM_SetBootBiosState;
 *         RM_STATUS_ERROR when the adapter fails or no port has the name.
 */
RIZED_API RM_STATUS LRM_SetBootParamsX86(HBA_NAME port, const BootParamsX86* params);

/** As LRM_SetBootParamsX86, for EFI, whose flash region is its own. */
RIZED_API RM_STATUS LRM_SetBootParamsEFI(HBA_NAME port, const BootParamsEFI* params);

/** As LRM_SetBootParamsX86, for OpenBoot. Replaces any x86 settings; never touches the non-volatile names. */
RIZED_API RM_STATUS LRM_SetBootParamsOB(HBA_NAME port, const BootParamsOB* params);

RIZED_END_DECLS

#endif
