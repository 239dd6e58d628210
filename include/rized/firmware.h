/*
 * Checking firmware files, downloading them, and resetting adapters.
 *
 * Fibre Channel adapters take PRG and AIF images (.prg, .all, .awc, .dwc, .bwc, .fwc, .aif), Brisko adapters GRP files
 * (.grp), and the other converged adapters UFI files (.ufi). Extensions are all lower or all upper case.
 */
#ifndef RIZED_FIRMWARE_H
#define RIZED_FIRMWARE_H

#include <rized/types.h>

RIZED_BEGIN_DECLS

/**
 * Tells whether a firmware file suits a port, and writes nothing to the adapter.
 *
 * A PRG or AIF file is looked for in the repository, by its name with each blank as "_"; a directory in `path` is
 * ignored. UFI and GRP files are opened at `path`. Only an .all file has its data checksummed here; the others have
 * theirs checked by the download. The library follows the symbolic links that root made, and no other: one that anyone
 * else made, wherever it stands in the path, fails as a file that cannot be opened. Only a regular file is read: a
 * FIFO or a device fails at once, in the same way. A file with several names is read as any other. A file larger than
 * 256 MiB, or one that changes size while it is read, fails as a file that cannot be read, before any of it is read
 * in the first case. Waits up to 60 times for a port that is busy.
 *
 * @param host  not used
 * @retval RM_STATUS_OK                         the file suits the port
 * @retval RM_STATUS_ERROR_INCOMP_IMAGE         it is for another adapter, is an .all file that is corrupt, or is a
 *                                              GRP file that cannot be opened or read
 * @retval RM_STATUS_ERROR_BAD_CHECKSUM         a PRG header is corrupt
 * @retval RM_STATUS_ERROR_SHORT_FWIMAGE        it is shorter than it says (RM_STATUS_ERROR_LONG_FWIMAGE: longer)
 * @retval RM_STATUS_ERROR_FWIMAGE_BASE         its flash address is none that an adapter has
 * @retval RM_STATUS_ERROR_SIGNATURE_MISSING    an AIF image is not signed for a key in /etc/tavrinRMKeys
 * @retval RM_FIRMWARE_PRG_INCOMPATIBLE         see below
 * @retval RM_FIRMWARE_PRG_NOT_SIGNED           see below
 * @retval RM_STATUS_ERROR_OPENING_RESOURCE     a PRG or AIF file cannot be opened
 * @retval RM_STATUS_ERROR_READING_RESOURCE     a PRG or AIF file cannot be read, or a UFI file cannot be opened or read
 * @retval RM_STATUS_ERROR_NOT_TAVRIN_PORT      no local port has this name
 * @retval RM_STATUS_ERROR_COMMAND_UNSUPPORTED  the port takes no downloads
 * @retval RM_STATUS_ERROR_BUSY                 the port stayed busy
 * @retval RM_STATUS_ERROR_ARG                  `path` is null
 */
RIZED_API RM_STATUS RM_VerifyFirmwareA(HBA_NAME host, HBA_NAME port, const char* path);

/** The same as RM_VerifyFirmwareA(); `path` is the same 8-bit text. */
RIZED_API RM_STATUS RM_VerifyFirmwareW(HBA_NAME host, HBA_NAME port, const char* path);

/* Verdicts on a PRG file that are outside the status table and have no text. */
#define RM_FIRMWARE_PRG_INCOMPATIBLE                                                                                   \
    0xFFF70001u                                /**< the adapter's VPD does not list it, or its boot ROM is foreign     \
                                                */
#define RM_FIRMWARE_PRG_NOT_SIGNED 0xFFEB0000u /**< the adapter takes only images signed for a known key */

/**
 * Writes a firmware file from the repository into the flash of a port's adapter.
 *
 * The file is looked for by its name with each blank as "_"; a directory in `fileName` is ignored. PRG and AIF files
 * are checked before they are written; UFI and GRP files are left to the adapter, so call RM_VerifyFirmwareA() first. A
 * Fibre Channel adapter is reset after a good download, which interrupts its traffic; a converged one never is. The
 * library follows the symbolic links that root made, and no other: one that anyone else made, wherever it stands in
 * the path, fails as a file that cannot be opened. Only a regular file is taken: a FIFO or a device fails at once, in
 * the same way. A file with several names is taken as any other. A file larger than 256 MiB, or one that changes size
 * while it is read, is not written: it fails as a file that cannot be read, before any of it is read in the first case.
 *
 * Returns when all that is done, which can take minutes. Waits up to four minutes more for a port that is busy.
 *
 * @param reserved  not used
 * @retval RM_STATUS_OK                          the firmware is in flash
 * @retval RM_STATUS_REBOOT_REQUIRED             so it is, and it runs once the host has restarted
 * @retval RM_STATUS_ERROR_INCOMP_IMAGE          the file is for another adapter
 * @retval RM_STATUS_ERROR_SIGNATURE_MISSING     it is not signed for a key in /etc/tavrinRMKeys that the adapter can
 * use
 * @retval RM_STATUS_ERROR_SIGNATURE_VALIDATION  the adapter refused its signature
 * @retval RM_STATUS_ERROR_MAILBOX_BUSY          the adapter stayed busy (also _MAILBOX_TIMEOUT and _MAILBOX_FAILED)
 * @retval RM_STATUS_ERROR                       the file is missing, corrupt or cut off, flash is full, or a write
 * failed
 * @retval RM_STATUS_ERROR_DOWNLOAD_IN_PROGRESS  another thread is downloading to this converged port
 * @retval RM_STATUS_ERROR_BUSY                  the port stayed busy
 * @retval RM_STATUS_ERROR_ILLEGAL_WWN           no local port has this name
 * @retval RM_STATUS_ERROR_COMMAND_UNSUPPORTED   the port takes no downloads
 * @retval RM_STATUS_ERROR_ARG                   `fileName` is null
 *
 * Converged adapters also answer RM_STATUS_ERROR_OPENING_RESOURCE, RM_STATUS_ERROR_CORRUPT_FWIMAGE and
 * RM_STATUS_ERROR_MAL. Converged and Brisko adapters answer a file of the wrong kind with a word 0xFFxx00yy.
 */
RIZED_API RM_STATUS LRM_DownloadFirmware(HBA_NAME port, const char* fileName, uint32_t reserved);

/** The same as LRM_DownloadFirmware(); `fileName` is the same 8-bit text. */
RIZED_API RM_STATUS LRM_DownloadFirmwareW(HBA_NAME port, const char* fileName, uint32_t reserved);

/**
 * Resets a port, which interrupts its traffic. Takes at least a second, and waits up to three for a port that is busy.
 *
 * @param kind  not used
 * @retval RM_STATUS_ERROR                      the port did not come back
 * @retval RM_STATUS_ERROR_BUSY                 the port stayed busy
 * @retval RM_STATUS_ERROR_ILLEGAL_WWN          no local Fibre Channel or FCoE port has this name
 * @retval RM_STATUS_ERROR_COMMAND_UNSUPPORTED  the port cannot be reset
 */
RIZED_API RM_STATUS LRM_ResetHBA(HBA_NAME port, uint32_t kind);

RIZED_END_DECLS

#endif
