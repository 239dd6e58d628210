/*
 * Starting and stopping the library, its versions, and its directories.
 *
 * A null pointer gives RM_STATUS_ERROR_ARG and is left untouched; RM_Revision then writes none of its numbers.
 */
#ifndef RIZED_LIBRARY_H
#define RIZED_LIBRARY_H

#include <rized/types.h>

/** What RM_GetVersion can tell. */
enum {
    RM_VERSION_FABRIVANT = 101,
    RM_VERSION_RIZED = 102,
    RM_VERSION_DISCOVERY = 103,
    RM_VERSION_NQD_LIBRARY = 104,  /* the adapter access library */
    RM_VERSION_QUNA_SERVICE = 105, /* the converged-adapter daemon */
    RM_VERSION_QUNA_LIBRARY = 106, /* never available on Linux */
    RM_VERSION_AGENT = 107,        /* never available on Linux */
    RM_VERSION_CORVANTIS = 108
};

enum {
    RM_VERSION_SLOT_SIZE = 64,
    RM_VERSION_SLOTS = 7,
    RM_ALL_VERSIONS_SIZE = RM_VERSION_SLOTS * RM_VERSION_SLOT_SIZE,
    RM_NQD_VERSION_SIZE = 32
};

RIZED_BEGIN_DECLS

/**
 * Starts the library: reads its configuration, finds the adapters and opens the log. Calls are counted, and only the
 * first does any work. Adapters are found once for each load of the library. Neither this nor LRM_ExitLib may run at
 * the same time as any other call.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_NOT_PRIVILEGED unless the real user is root; RM_STATUS_ERROR, with a message
 *         on standard output, when the configuration file or the repository is unusable (the library has not started)
 *         or when the HBA API did not load (it has started without it, and LRM_ExitLib is due).
 */
RIZED_API RM_STATUS LRM_InitLib(void);

/** Undoes one LRM_InitLib. The last one closes the ports' semaphores. Always RM_STATUS_OK. */
RIZED_API RM_STATUS LRM_ExitLib(void);

/**
 * Copies the version text of one component.
 *
 * @param type an RM_VERSION_* value.
 * @param size the room on entry; on return the text's length without its terminator, also when it did not fit.
 * @return RM_STATUS_OK; RM_STATUS_ERROR_BUFFER_OVERFLOW with nothing copied; RM_STATUS_ERROR_NOT_SUPPORTED;
 *         RM_STATUS_ERROR_BAD_VERSION_TYPE; RM_STATUS_ERROR_ARG for a null text.
 */
RIZED_API RM_STATUS RM_GetVersion(uint32_t type, char* text, uint32_t* size);

/**
 * Fills an area of RM_ALL_VERSIONS_SIZE bytes: slot i holds the text of type RM_VERSION_FABRIVANT + i, or
 * "Not Available". Always RM_STATUS_OK.
 */
RIZED_API RM_STATUS LRM_GetAllVersions(char* versions);

/** Gives the library's version as numbers; `build` receives only the low eight bits of the build number. */
RIZED_API void RM_Revision(uint32_t* major, uint32_t* minor, uint8_t* build, uint32_t* revision);

/** Copies the adapter access library's version into a buffer of RM_NQD_VERSION_SIZE bytes. Always RM_STATUS_OK. */
RIZED_API RM_STATUS RM_GetNqdLibVer(char* text);

/** Copies the converged-adapter daemon's version; RM_STATUS_ERROR_BUFFER_OVERFLOW when it does not fit `size`. */
RIZED_API RM_STATUS RM_QunaVersion(char* text, uint32_t size);

/** Copies "/usr/sbin/qvmanager/"; RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE, with nothing written, below 21 bytes. */
RIZED_API RM_STATUS RM_GetAppInstallDirA(char* directory, uint32_t size);

/**
 * Copies a file into the firmware repository, where downloads look for it. Blanks in its name become underscores, and
 * an older copy, or whatever else stood under the name, is replaced: a symbolic link there is not written through.
 * The library follows the symbolic links that root made, and no other: the copy is of the regular file that root's
 * links lead to, and one that anyone else made, wherever it stands in the path, fails as a file that cannot be read. A
 * file with several names is copied as any other.
 *
 * The copy is root's, in root's group, with mode 0660 less the umask and no access entry, whatever the repository's
 * default access list says. The management groups may write the repository and move any of root's files there under
 * the copy's name, so the file that it replaces lends it nothing: only root's own file with a single name there may
 * take permission bits away, as an older copy of mode 0600 keeps the new one at 0600. A member may still move the copy
 * into the dump directory, from which any peer may fetch it with no login, or into config/, whose files
 * AddGroupPrivileges opens to the groups: keep private images out of the repository. Where hard links are unprotected,
 * RRM_SendSoftwareResource sends the copy as the library's own only where the name given, not a link, stands in a
 * directory that only root may write, or where the file read may go on itself: one in /tmp or in a folder of the
 * groups may be a member's name for any file.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR when the file cannot be read whole (one larger than 256 MiB, or one that
 *         changes size while it is read, among them) or is no regular file (a symbolic link that root did not make
 *         among them); RM_STATUS_ERROR_OPENING_RESOURCE when the copy cannot be written, which leaves the
 *         repository as it was.
 */
RIZED_API RM_STATUS RM_ImportHBAFileUNIX(const char* path);

/** The same as RM_ImportHBAFileUNIX. */
RIZED_API RM_STATUS RM_ImportHBAFileA(const char* path);

RIZED_END_DECLS

#endif
