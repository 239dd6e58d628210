/* Dumps of an adapter's state for a service engineer, and the directory that keeps them.
 *
 * The files of a dump are named HOST_ID_YYMMDD-HHMMSS with an extension for each kind (see docs/dumps.md). A new dump
 * first removes the adapter's oldest files beyond the retention count. A file that its owner may not write is never
 * removed. Every call that takes a dump waits for its end, and can return RM_STATUS_ERROR_DUMP_CREATE when a file or
 * the directory cannot be made; a core dump whose file cannot be made gives RM_STATUS_ERROR_DUMP_FAILED. */
#ifndef RIZED_DUMPS_H
#define RIZED_DUMPS_H

#include <rized/types.h>

#include <stddef.h>
#include <stdio.h>

RIZED_BEGIN_DECLS

/* ---- Taking dumps ---- */

/**
 * Dumps a port or converged function. A JXI-2 or JXI-3 adapter is off line while its memory is read; a Brisko adapter
 * loses any firmware dump that it still held. Waits up to ten minutes for a busy port. `source` is not used.
 *
 * @return RM_STATUS_OK, also when some sections could not be read; RM_STATUS_ERROR_TARGET_MODE;
 *         RM_STATUS_ERROR_COMMAND_UNSUPPORTED; RM_STATUS_ERROR_ILLEGAL_WWN; RM_STATUS_ERROR_NOT_SUPPORTED when the
 *         adapter access library is too old; RM_STATUS_ERROR_BUSY; RM_STATUS_ERROR_DUMP_FAILED when the firmware
 *         writes no dump; RM_STATUS_ERROR_WRITING_FILE or RM_STATUS_ERROR_DUMP_CLOSE when the files are incomplete.
 */
RIZED_API RM_STATUS LRM_GenerateDump(HBA_NAME source, HBA_NAME port);

/**
 * For the daemon that receives the driver's dump event. A JXI-2 or JXI-3 adapter is dumped and LEFT OFF LINE. Of a
 * Brisko adapter the dump that its firmware wrote is fetched, and deleted there once it is saved; without one, no file
 * is made. `output` and `size` are not used, and `output` may be null.
 *
 * @return as LRM_GenerateDump(); RM_STATUS_ERROR for an unknown board.
 */
RIZED_API RM_STATUS Dump_DriverDumpEpt(uint32_t board, void* output, uint32_t size);

/* Event types of Dump_TemperatureDumpEpt. */
#define RM_TEMPERATURE_CRITICAL 1U
#define RM_TEMPERATURE_THRESHOLD 2U
#define RM_TEMPERATURE_NORMAL 3U

/**
 * For the daemon that receives the driver's temperature event: writes a short text report. The adapter stays on line.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR for an unknown board; RM_STATUS_ERROR_DUMP_CLOSE; or the status of a failed
 *         read of the adapter's attributes, which the report then says.
 */
RIZED_API RM_STATUS Dump_TemperatureDumpEpt(uint32_t board, uint32_t eventType, uint32_t temperature);

/* ---- Converged controllers ----
 * These return RM_STATUS_ERROR_NOT_SUPPORTED for an adapter that does not offer the dump, and RM_STATUS_ERROR_MAL when
 * the converged-adapter daemon fails. */

/**
 * Saves and clears the failure-analysis data, and saves the log, of each controller that has any. Always returns
 * RM_STATUS_OK.
 */
RIZED_API RM_STATUS LRM_RetrieveFATDump(void);

/**
 * Saves the failure-analysis data of the function's controller, and clears it there once it is saved.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_NOT_SUPPORTED for an unknown name or a function without such data; else the
 *         status of the converged-adapter daemon.
 */
RIZED_API RM_STATUS LRM_RetrieveFATDump2(HBA_NAME port);

/* Snapshot modes of LRM_GenerateEfdDump. */
#define RM_SNAPSHOT_FLASH 0U
#define RM_SNAPSHOT_RAM 1U
#define RM_SNAPSHOT_DDR 2U

/**
 * Saves the firmware log of the function's controller from one of its memories, then a text report of the function.
 * `reserved` is not used.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for an unknown mode; the status of the retrieval or of the report.
 */
RIZED_API RM_STATUS LRM_GenerateEfdDump(HBA_NAME port, uint32_t snapshotMode, uint32_t reserved);

/**
 * Saves a core dump of the function's controller. `options` goes to the firmware and may be null; a text that begins
 * with "dead" also stops the daemon's Dump_WQAutoDump(). A dead controller is named by a MAC address from
 * RM_ListDeadNicPorts().
 *
 * @return RM_STATUS_OK; RM_STATUS_REBOOT_REQUIRED when the dump was taken and the controller must restart;
 *         RM_STATUS_ERROR_ARG for refused options; RM_STATUS_ERROR_MAL for any other failure of the retrieval;
 *         RM_STATUS_ERROR_DUMP_FAILED when the dump file cannot be made, and RM_STATUS_ERROR_DUMP_CREATE when the
 *         directory cannot; RM_STATUS_ERROR_INVALID_WWN when nothing has that name.
 */
RIZED_API RM_STATUS LRM_GenerateCoreDump(HBA_NAME port, const char* options);

typedef struct RM_DEAD_NIC_PORT {
    uint8_t macAddress[6]; /**< the permanent address if there is one, else the current one */
    char serialNumber[64]; /**< padded with zeros; a text that fills its field has no terminator */
    char modelNumber[32];
} RM_DEAD_NIC_PORT;
RIZED_ASSERT_OFFSET(RM_DEAD_NIC_PORT, modelNumber, 70);
RIZED_ASSERT_SIZE(RM_DEAD_NIC_PORT, 102);

/**
 * Lists the NIC functions of the controllers whose firmware has died. `*count` is the room, then the entries written.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_NULL_BUFFER; RM_STATUS_ERROR_INSUFFICIENT_BUFF with the room filled;
 *         RM_STATUS_ERROR_PARTIAL_DATA when a function without an address was left out.
 */
RIZED_API RM_STATUS RM_ListDeadNicPorts(RM_DEAD_NIC_PORT* ports, uint32_t* count);

/**
 * The body of a daemon's thread: looks at every controller once a minute, and takes one core dump of each that is dead
 * twice in a row. Installs autoDumpSignalHandler() for SIGUSR2, and returns only after that signal, or at once on a
 * host without controllers.
 */
RIZED_API void Dump_WQAutoDump(void);

/** Stops Dump_WQAutoDump() at the end of its current minute, for the life of the process. Safe as a signal handler. */
RIZED_API void autoDumpSignalHandler(int signalNumber);

/** Removes the ".part" files that interrupted core dumps left behind. Always returns RM_STATUS_OK. */
RIZED_API RM_STATUS Dump_CleanupDumpDir(void);

/**
 * Writes the management tree as text, down to `depthLimit` levels (0: all), to `stream` (null: standard output), and
 * the number of nodes to standard output. CHAP secrets are masked. Always returns RM_STATUS_OK.
 */
RIZED_API RM_STATUS RM_QunaReport(uint32_t depthLimit, FILE* stream);

/* ---- The dump directory ----
 * There is one for the host, so `port` matters only to LRM_DeleteDumpFiles. None of these waits. */

/**
 * How many files of one kind each adapter keeps. Dumps take a count above 500 as 10, the default.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for a null count; RM_STATUS_ERROR_OPENING_RESOURCE when /etc/tavrinRMPref
 *         cannot be used.
 */
RIZED_API RM_STATUS LRM_GetDumpRetentionCount(HBA_NAME port, uint32_t* count);

/** Sets that count for the dumps to come; RM_STATUS_ERROR_OPENING_RESOURCE as above. */
RIZED_API RM_STATUS LRM_SetDumpRetentionCount(HBA_NAME port, uint32_t count);

/** @return RM_STATUS_OK; RM_STATUS_ERROR_ARG for null; RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE below 26 bytes. */
RIZED_API RM_STATUS LRM_GetDumpDirectoryA(HBA_NAME port, char* directory, uint32_t size);

/** Not offered on this system: always RM_STATUS_ERROR. */
RIZED_API RM_STATUS LRM_GetDumpDirectoryW(HBA_NAME port, wchar_t* directory, uint32_t size);

/** The directory is fixed: always RM_STATUS_ERROR_NOT_SUPPORTED. */
RIZED_API RM_STATUS LRM_SetDumpDirectory(HBA_NAME port, const char* directory);

typedef struct RM_DUMP_FILE_NAME {
    char name[256];
} RM_DUMP_FILE_NAME;

typedef struct RM_DUMP_FILE_LIST {
    uint32_t numberOfEntries; /**< in: the room; out: the files in the directory */
    uint32_t reserved;
    RM_DUMP_FILE_NAME entries[1];
} RM_DUMP_FILE_LIST;
RIZED_ASSERT_OFFSET(RM_DUMP_FILE_LIST, entries, 8);
RIZED_ASSERT_SIZE(RM_DUMP_FILE_LIST, 264);

/**
 * Lists the dump files of all adapters, in no particular order.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_NULL_BUFFER; RM_STATUS_ERROR_INSUFFICIENT_BUFFER_SIZE with the room filled;
 *         RM_STATUS_ERROR when there is no directory yet.
 */
RIZED_API RM_STATUS LRM_GetDumpFileNames(HBA_NAME port, RM_DUMP_FILE_LIST* list);

/**
 * Removes the writable dump files of the port, and those that it shares with the other ports of its adapter. Always
 * returns RM_STATUS_OK: a file that stays is no failure.
 */
RIZED_API RM_STATUS LRM_DeleteDumpFiles(HBA_NAME port);

/**
 * For a daemon that sends a dump file to a peer in pieces; the process has one such transfer at a time. Position 0
 * opens the named file of the dump directory and stores its size; any other goes on where the last call stopped. The
 * first piece that is shorter than wanted ends the transfer.
 *
 * @param length in: the room of `data`, in host order; out: the bytes read, BIG-ENDIAN.
 * @param fileSize out, BIG-ENDIAN.
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ARG, leaving the transfer as it was, for a null pointer (`data` may be null
 *         when `*length` is 0);
 *         RM_STATUS_ERROR_FILE_NOT_FOUND, also for a name that is no regular file, is a symbolic link, even root's,
 *         or is one of several names of a file, for a file that another account holds a lease on, and, where the
 *         kernel leaves hard links unprotected, for a file that not every account may read (SECURITY.md);
 *         RM_STATUS_ERROR for a failed read or when no transfer is open.
 */
RIZED_API RM_STATUS CRM_GetDumpFile(const char* name, uint32_t position, void* data, uint32_t* length,
                                    uint32_t* fileSize);

/* ---- The maintenance console of a Brisko adapter's flash objects ---- */

enum {
    RM_BRISKO_TEST_COUNT = 1,      /**< the entries of a directory */
    RM_BRISKO_TEST_SIZE = 2,       /**< of an object */
    RM_BRISKO_TEST_QUICK_LIST = 3, /**< the well-known objects */
    RM_BRISKO_TEST_LIST = 4,       /**< a directory */
    RM_BRISKO_TEST_READ = 5,       /**< an object into a file */
    RM_BRISKO_TEST_WRITE = 6,      /**< a file into an object */
    RM_BRISKO_TEST_DELETE = 7,     /**< an object */
    RM_BRISKO_TEST_FORCE_DUMP = 8  /**< has the firmware write "/dbg/dump.bin" */
};

/**
 * Runs one command and prints its result on standard output. A null text counts as empty, and the last four are not
 * used. Waits for the adapter, but takes no port lock.
 *
 * RM_BRISKO_TEST_READ writes the object into a new file of root's, mode 0666 less the umask (root's own file with one
 * name at `fileName` may take bits away), and moves it onto `fileName` in place of whatever stood there: a link, even
 * one of root's, a FIFO or a file with another name is replaced, never written through. A missing directory, a link on
 * the way that anyone but root made, or a directory at the name gives RM_STATUS_ERROR with nothing made. A read of the
 * object that fails leaves an empty file at the name. RM_BRISKO_TEST_WRITE gives RM_STATUS_ERROR, with nothing
 * written, for a file that cannot be read whole: one larger than 256 MiB, or one that changes size while it is read.
 *
 * @return RM_STATUS_OK; RM_STATUS_ERROR_ILLEGAL_WWN; RM_STATUS_ERROR_NOT_SUPPORTED on any other adapter;
 *         RM_STATUS_ERROR_ARG; RM_STATUS_ERROR_INVALID_HANDLE for a missing object; RM_STATUS_ERROR_WRITING_FILE;
 *         RM_STATUS_ERROR; after a write also 0xFFE80000 (reboot needed) or 0xFFE90000 (reset needed).
 */
RIZED_API RM_STATUS LRM_BriskoTest(HBA_NAME port, uint32_t command, const char* objectName, const char* fileName,
                                   const char* text3, const char* text4, const char* text5, const char* text6);

RIZED_END_DECLS

#endif
