/* Lists the ports of this host: start the library, walk the board numbers, and ask each port for its attributes. */
#include <rized/rized.h>

#include <hbaapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { MAX_PORTS = 1024, BLOCK_WORDS = 1024, MAC_BYTES = 6 };

#define ROW "%5s  %-5s  %-8s  %-13s  %-23s  %-12s  %s\n"

static const char* statusText(RM_STATUS status)
{
    static char text[RM_STATUS_TEXT_SIZE];
    if (RM_StatusString((int32_t)status, text, sizeof text) != RM_STATUS_OK)
        snprintf(text, sizeof text, "status %u", status);
    return text;
}

static const char* textAttribute(const uint32_t* block, AttrId id)
{
    uint16_t length = 0;
    const char* text = RM_GetAttributeValue(block, id, &length, NULL);
    return text != NULL && text[0] != '\0' ? text : "-";
}

static uint32_t numberAttribute(const uint32_t* block, AttrId id, uint32_t whenAbsent)
{
    uint16_t length = 0;
    const void* value = RM_GetAttributeValue(block, id, &length, NULL);
    uint32_t number = whenAbsent;
    if (value != NULL && length == sizeof number)
        memcpy(&number, value, sizeof number); /* values are not aligned */
    return number;
}

static int isEthernet(uint32_t protocol)
{
    return protocol == RM_PROTOCOL_ISCSI || protocol == RM_PROTOCOL_NIC || protocol == RM_PROTOCOL_NIC_ROCE;
}

static const char* kindText(uint32_t protocol)
{
    if (protocol == RM_PROTOCOL_ISCSI)
        return "iSCSI";
    if (protocol == RM_PROTOCOL_FCOE)
        return "FCoE";
    return isEthernet(protocol) ? "NIC" : "FC";
}

static const char* linkText(HBA_NAME port)
{
    uint32_t block[BLOCK_WORDS];
    const RM_STATUS status = LRM_GetPortState(port, block, sizeof block);
    if (status != RM_STATUS_OK)
        return statusText(status);

    switch (numberAttribute(block, RM_ATTR_PORT_STATE, HBA_PORTSTATE_UNKNOWN)) {
    case HBA_PORTSTATE_ONLINE:
    case RM_PORTSTATE_ONLINE_DISABLE_PENDING:
        return "up";
    case HBA_PORTSTATE_OFFLINE:
    case HBA_PORTSTATE_LINKDOWN:
    case RM_PORTSTATE_LINKDOWN_DISABLE_PENDING:
        return "down";
    case RM_PORTSTATE_DISABLED:
        return "disabled";
    default:
        return "unknown";
    }
}

static RM_STATUS printPort(uint32_t board)
{
    const HBA_NAME unused = {{0}};
    HBA_NAME port;
    uint32_t block[BLOCK_WORDS];
    uint32_t size = sizeof block;
    RM_STATUS status = LRM_svxGetAdapterWwn(unused, board, &port);
    if (status == RM_STATUS_OK)
        status = LRM_GetHBAAttributes(port, block, &size);
    if (status != RM_STATUS_OK) {
        printf("%5u  %s\n", board, statusText(status));
        return status;
    }

    const uint32_t protocol = numberAttribute(block, RM_ATTR_PROTOCOL, RM_PROTOCOL_FC);
    const size_t nameBytes = isEthernet(protocol) ? MAC_BYTES : sizeof port.bytes;
    char name[3 * sizeof port.bytes + 1];
    for (size_t i = 0; i < nameBytes; ++i)
        snprintf(name + 3 * i, sizeof name - 3 * i, "%02x%s", port.bytes[i], i + 1 < nameBytes ? ":" : "");

    char number[sizeof "4294967295"];
    snprintf(number, sizeof number, "%u", board);
    printf(ROW, number, kindText(protocol), textAttribute(block, RM_ATTR_MODEL),
           textAttribute(block, RM_ATTR_SERIAL_NUMBER), name, textAttribute(block, RM_ATTR_FIRMWARE_VERSION),
           linkText(port));
    return RM_STATUS_OK;
}

static int printPorts(void)
{
    uint32_t boards[MAX_PORTS];
    uint32_t count = MAX_PORTS;
    const RM_STATUS status = RM_GetAllLocalHBAInstances(&count, boards);
    if (status != RM_STATUS_OK) {
        fprintf(stderr, "The ports cannot be listed: %s\n", statusText(status));
        return EXIT_FAILURE;
    }

    int result = EXIT_SUCCESS;
    printf(ROW, "Board", "Kind", "Model", "Serial number", "Name", "Firmware", "Link");
    for (uint32_t i = 0; i < count; ++i) {
        if (printPort(boards[i]) != RM_STATUS_OK)
            result = EXIT_FAILURE;
    }
    printf("\n%u port%s\n", count, count == 1 ? "" : "s");
    return result;
}

int main(void)
{
    const RM_STATUS status = LRM_InitLib();
    if (status != RM_STATUS_OK) {
        fprintf(stderr, "\nThe library did not start: %s\n",
                status == RM_STATUS_ERROR_NOT_PRIVILEGED ? "run this as root" : statusText(status));
        return EXIT_FAILURE;
    }
    const int result = printPorts();
    LRM_ExitLib();
    return result;
}
