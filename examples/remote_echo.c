/* Exchanges a command with a hosting process over TCP.
 * `remote_echo serve` is that process, and `remote_echo ADDRESS` its client. */
#define _POSIX_C_SOURCE 200809L

#include <rized/rized.h>

#include <arpa/inet.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* On the wire a frame's command or response code is the big-endian number at byte 8. */
enum { CODE_OFFSET = 8, ECHO_DATA_OFFSET = 120 };
/* Kept as bytes in wire order, 0x01FF and 0x8002 with the high byte first, so that they can be
   compared and copied whatever the byte order of the host. */
static const uint8_t kEcho[] = {0x01, 0xFF};
static const uint8_t kAccept[] = {0x80, 0x02};

static const char* statusText(RM_STATUS status)
{
    /* Static, so the text outlives the call, until the next call overwrites it. */
    static char text[RM_STATUS_TEXT_SIZE];
    if (RM_StatusString((int32_t)status, text, sizeof text) != RM_STATUS_OK)
        snprintf(text, sizeof text, "status %u", status);
    return text;
}

/* A host that serves commands which change state passes each to SM_EnforceSecurityServer first. */
static int32_t onRequest(void* request, uint32_t length, uint32_t tag, uint32_t connection)
{
    uint8_t* frame = request;
    /* The length is tested first, so that a short frame is not read past its end. Anything but an
       echo is left without a response. */
    if (length < ECHO_DATA_OFFSET || memcmp(frame + CODE_OFFSET, kEcho, sizeof kEcho) != 0)
        return RM_STATUS_OK;

    /* The request's frame becomes the answer: the code is replaced, the rest of the header stays,
       and each data byte from 120 on is inverted, so 0x0F goes back as 0xF0. A frame of exactly
       120 bytes has no data and returns with just the new code. */
    memcpy(frame + CODE_OFFSET, kAccept, sizeof kAccept);
    for (uint32_t i = ECHO_DATA_OFFSET; i < length; ++i)
        frame[i] = (uint8_t)~frame[i];
    return (int32_t)OOB_SendMgmtResponseCommandFunc(0, frame, length, tag, connection);
}

static int serve(void)
{
    RM_STATUS status = RM_STATUS_OK;
    OOB_RegisterForCTEventsFunc(RM_OOB_DEFAULT_PORT, 0, onRequest, NULL, &status);
    if (status != RM_STATUS_OK)
        return EXIT_FAILURE;

    puts("listening");
    /* When standard output is a pipe or a file, the line would otherwise stay in the buffer,
       because the loop below never ends. */
    fflush(stdout);
    /* Requests arrive through onRequest(), so this thread has nothing to do. pause() returns after
       a handled signal, hence the loop. */
    for (;;)
        pause();
}

static int ask(const char* addressText)
{
    RM_IP_INFO address = {.port = RM_OOB_DEFAULT_PORT};
    /* inet_pton() returns 1 only for a complete dotted address. It stores the four bytes in
       network order, straight into the address. */
    if (inet_pton(AF_INET, addressText, address.address) != 1) {
        fprintf(stderr, "%s is not an IPv4 address\n", addressText);
        return EXIT_FAILURE;
    }

    const HBA_NAME anyPort = {{0}};
    HBA_NAME host;
    RM_CT_TEST_PARAMS test = {.DataLength = 256, .ResponseLength = 256, .Pattern = RM_CT_PATTERN_BYTES};
    /* Each step runs only if the one before it succeeded, so the status at the end is that of the
       first failure. */
    RM_STATUS status = OOB_TvnOBTcpSockInit();
    if (status == RM_STATUS_OK)
        status = IPAddrTbl_AddIpAddress(&host, address);
    if (status == RM_STATUS_OK)
        status = RRM_Test(host, anyPort, &test);
    OOB_TvnOBTcpSockUninit();

    if (status != RM_STATUS_OK) {
        fprintf(stderr, "the exchange with %s failed: %s\n", addressText, statusText(status));
        return EXIT_FAILURE;
    }
    printf("%s echoed %u bytes\n", addressText, test.DataLength);
    return EXIT_SUCCESS;
}

int main(int count, char** words)
{
    if (count != 2) {
        fputs("usage: remote_echo serve | remote_echo ADDRESS\n", stderr);
        return EXIT_FAILURE;
    }
    /* Any other word is taken for an address, so a misspelt "serve" ends with the message that it
       is not an IPv4 address. */
    return strcmp(words[1], "serve") == 0 ? serve() : ask(words[1]);
}
