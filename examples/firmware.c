/* Updates an adapter: verify a file of the firmware repository, download it, then queue a test and poll it. */
#include <rized/rized.h>

#include <stdio.h>
#include <stdlib.h>
#include <threads.h>

/* The pause is a tenth of a second. It must stay below 1,000,000,000, because it is stored in
   tv_nsec with no whole seconds beside it. */
enum { TEST_CYCLES = 10, POLL_NANOSECONDS = 100 * 1000 * 1000 };

/* Returns EXIT_FAILURE, so that a caller can report a step and leave in one statement. */
static int failure(const char* step, RM_STATUS status)
{
    char text[RM_STATUS_TEXT_SIZE];
    /* A status for which the library gives no text is still shown, as a number. */
    if (RM_StatusString((int32_t)status, text, sizeof text) != RM_STATUS_OK)
        snprintf(text, sizeof text, "status 0x%x", status);
    fprintf(stderr, "%s failed: %s\n", step, text);
    return EXIT_FAILURE;
}

/* Queueing gives back a handle, and the result is then polled with it, so the port and the handle
   belong together. */
static int testPort(HBA_NAME port)
{
    uint32_t handle = 0;
    RM_STATUS status = LRM_DiagPciLoopBackTest(port, TEST_CYCLES, 1, &handle);
    if (status != RM_STATUS_OK)
        return failure("Queueing the test", status);

    const struct timespec pause = {.tv_nsec = POLL_NANOSECONDS};
    rm_diag_results results;
    /* There is no time limit: the loop ends with the first status other than "in progress", be it
       success or an error. Only after success are the results used. */
    while ((status = LRM_DiagGetResults(port, handle, &results)) == RM_STATUS_DIAG_IN_PROGRESS)
        thrd_sleep(&pause, NULL);
    if (status != RM_STATUS_OK)
        return failure("Polling the test", status);

    /* A successful poll only means that the results could be read. Whether the test ran to its end
       and passed is in these two fields. */
    const int passed = results.DiagState == RM_DIAG_STATE_COMPLETE && results.DiagStatus == RM_DIAG_STATUS_PASSED;
    printf("PCI loopback %s after %u cycles\n", passed ? "passed" : "failed", results.ComplCycles);
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}

static int update(uint32_t board, const char* file)
{
    const HBA_NAME unused = {{0}};
    HBA_NAME port;
    RM_STATUS status = LRM_svxGetAdapterWwn(unused, board, &port);
    if (status != RM_STATUS_OK)
        return failure("Finding the board", status);

    /* Done before the download, so a file that is refused here is never sent to the adapter. */
    status = RM_VerifyFirmwareA(unused, port, file);
    if (status != RM_STATUS_OK)
        return failure("Verification", status);
    printf("%s suits board %u\n", file, board);

    status = LRM_DownloadFirmware(port, file, 0);
    /* A required restart is no failure: the download is done, so the test still follows. */
    if (status != RM_STATUS_OK && status != RM_STATUS_REBOOT_REQUIRED)
        return failure("The download", status);
    puts(status == RM_STATUS_OK ? "Downloaded" : "Downloaded; it runs once the host has restarted");
    return testPort(port);
}

int main(int argc, char** argv)
{
    /* A mistyped number must not become board 0. */
    char* end = NULL;
    const unsigned long board = argc == 3 ? strtoul(argv[1], &end, 10) : 0;
    /* The order matters: without two arguments, end is still NULL and must not be read. "12x"
       stops at the x and an empty word leaves end at its start, so both are refused. With a 64-bit
       long, 4294967296 is refused too, which the cast below would turn into 0. */
    if (argc != 3 || end == argv[1] || *end != '\0' || board > UINT32_MAX) {
        fputs("Usage: firmware BOARD FILE\nFILE lies in /usr/sbin/qvmanager/RMRepository.\n", stderr);
        return EXIT_FAILURE;
    }

    const RM_STATUS status = LRM_InitLib();
    if (status != RM_STATUS_OK)
        return failure("Starting the library", status);
    /* The result is kept so that the library is shut down whether or not the update worked. */
    const int result = update((uint32_t)board, argv[2]);
    LRM_ExitLib();
    return result;
}
