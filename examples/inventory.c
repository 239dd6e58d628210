/* Lists the ports of this host: start the library, walk the board numbers, and ask each port for its attributes. The
 * columns are as wide as what they hold, so a long model name keeps its row in line. */
#include <rized/rized.h>

#include <hbaapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* COLUMNS has to match the headings and the list of cells in readPort(). A cell holds 79
   characters and its terminator, and longer text is cut. */
enum { MAX_PORTS = 1024, BLOCK_WORDS = 1024, MAC_BYTES = 6, COLUMNS = 7, CELL_SIZE = 80 };

/* A port's row, or the status that kept it from being read. */
typedef struct {
    /* When the port could not be read, only the first cell, the board number, is filled and the
       others stay empty. */
    char cells[COLUMNS][CELL_SIZE];
    RM_STATUS status;
} Row;

static const Row kHeadings = {{"Board", "Kind", "Model", "Serial number", "Name", "Firmware", "Link"}, RM_STATUS_OK};
/* The cells alone take 1024 * 7 * 80 bytes, more than half a megabyte, so they are not put on the
   stack. Static storage also starts them out empty. */
static Row rows[MAX_PORTS];

static const char* statusText(RM_STATUS status)
{
    /* Shared by all calls: the next one overwrites the text, so a caller must print or copy it
       first. linkText() passes it on, and readPort() copies it into the row. */
    static char text[RM_STATUS_TEXT_SIZE];
    if (RM_StatusString((int32_t)status, text, sizeof text) != RM_STATUS_OK)
        snprintf(text, sizeof text, "status %u", status);
    return text;
}

static const char* textAttribute(const uint32_t* block, AttrId id)
{
    uint16_t length = 0;
    const char* text = RM_GetAttributeValue(block, id, &length, NULL);
    /* A missing attribute and an empty one look the same in the table: a dash, so that no column
       appears to have been skipped. */
    return text != NULL && text[0] != '\0' ? text : "-";
}

static uint32_t numberAttribute(const uint32_t* block, AttrId id, uint32_t whenAbsent)
{
    uint16_t length = 0;
    const void* value = RM_GetAttributeValue(block, id, &length, NULL);
    uint32_t number = whenAbsent;
    /* A value of any length other than four bytes is treated like a missing one. */
    if (value != NULL && length == sizeof number)
        memcpy(&number, value, sizeof number); /* values are not aligned */
    return number;
}

/* This also decides how a port's name is shown. FCoE is left out, so such a port is listed with
   its full name and not with a six-byte MAC address. */
static int isEthernet(uint32_t protocol)
{
    return protocol == RM_PROTOCOL_ISCSI || protocol == RM_PROTOCOL_NIC || protocol == RM_PROTOCOL_NIC_ROCE;
}

static const char* kindText(uint32_t protocol)
{
    /* iSCSI has to be tested before isEthernet(), which holds for it too and would make it a NIC.
       A protocol that matches nothing is shown as FC. */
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
    /* The failure is shown in the link column only. The row still counts as read, and the exit
       status does not change. */
    if (status != RM_STATUS_OK)
        return statusText(status);

    /* A block without this attribute ends up in the default case and is shown as "unknown". */
    switch (numberAttribute(block, RM_ATTR_PORT_STATE, HBA_PORTSTATE_UNKNOWN)) {
    case HBA_PORTSTATE_ONLINE:
    /* A port that is waiting to be disabled is listed by its present link, not as disabled. */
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

/* Fills the row and returns the status that it also stores there, for printRow() to use later. */
static RM_STATUS readPort(uint32_t board, Row* row)
{
    const HBA_NAME unused = {{0}};
    HBA_NAME port;
    uint32_t block[BLOCK_WORDS];
    /* The size is in bytes, 4096, not in words. */
    uint32_t size = sizeof block;
    RM_STATUS status = LRM_svxGetAdapterWwn(unused, board, &port);
    if (status == RM_STATUS_OK)
        status = LRM_GetHBAAttributes(port, block, &size);
    /* Written before the status is tested, so that a port that cannot be read is still listed with
       its number. */
    snprintf(row->cells[0], CELL_SIZE, "%u", board);
    row->status = status;
    if (status != RM_STATUS_OK)
        return status;

    const uint32_t protocol = numberAttribute(block, RM_ATTR_PROTOCOL, RM_PROTOCOL_FC);
    const size_t nameBytes = isEthernet(protocol) ? MAC_BYTES : sizeof port.bytes;
    /* Each byte takes two digits and a colon, and the last one no colon, so six bytes make 17
       characters. Each step writes at 3 * i, over the terminator of the step before. */
    char name[3 * sizeof port.bytes + 1];
    for (size_t i = 0; i < nameBytes; ++i)
        snprintf(name + 3 * i, sizeof name - 3 * i, "%02x%s", port.bytes[i], i + 1 < nameBytes ? ":" : "");

    const char* const cells[COLUMNS] = {row->cells[0],
                                        kindText(protocol),
                                        textAttribute(block, RM_ATTR_MODEL),
                                        textAttribute(block, RM_ATTR_SERIAL_NUMBER),
                                        name,
                                        textAttribute(block, RM_ATTR_FIRMWARE_VERSION),
                                        linkText(port)};
    /* Starts at 1 because cells[0] is the row's own buffer, and snprintf must not copy a string
       onto itself. */
    for (int column = 1; column < COLUMNS; ++column)
        snprintf(row->cells[column], CELL_SIZE, "%s", cells[column]);
    return RM_STATUS_OK;
}

/* The board number is aligned right, the other columns left, two spaces apart; the last is not padded. */
static void printRow(const Row* row, const int widths[COLUMNS])
{
    if (row->status != RM_STATUS_OK) {
        /* The status takes the place of the other columns. It is not part of the widths, so a long
           message does not stretch the table. */
        printf("%*s  %s\n", widths[0], row->cells[0], statusText(row->status));
        return;
    }
    printf("%*s", widths[0], row->cells[0]);
    for (int column = 1; column < COLUMNS; ++column)
        printf("  %-*s", column + 1 < COLUMNS ? widths[column] : 0, row->cells[column]);
    putchar('\n');
}

static int printPorts(void)
{
    uint32_t boards[MAX_PORTS];
    /* The count goes in as the capacity of the array and is then read as the number of ports. Both
       loops below rely on it being at most MAX_PORTS. */
    uint32_t count = MAX_PORTS;
    const RM_STATUS status = RM_GetAllLocalHBAInstances(&count, boards);
    if (status != RM_STATUS_OK) {
        fprintf(stderr, "The ports cannot be listed: %s\n", statusText(status));
        return EXIT_FAILURE;
    }

    int result = EXIT_SUCCESS;
    int widths[COLUMNS];
    for (int column = 0; column < COLUMNS; ++column)
        widths[column] = (int)strlen(kHeadings.cells[column]);
    /* All rows are read before the first is printed, since the widths are known only then. */
    for (uint32_t i = 0; i < count; ++i) {
        /* One unreadable port makes the program fail, but the others are still listed. */
        if (readPort(boards[i], &rows[i]) != RM_STATUS_OK)
            result = EXIT_FAILURE;
        for (int column = 0; column < COLUMNS; ++column) {
            /* The empty cells of a failed row have length 0 and leave the widths as they are. */
            const int width = (int)strlen(rows[i].cells[column]);
            widths[column] = width > widths[column] ? width : widths[column];
        }
    }

    printRow(&kHeadings, widths);
    for (uint32_t i = 0; i < count; ++i)
        printRow(&rows[i], widths);
    printf("\n%u port%s\n", count, count == 1 ? "" : "s");
    return result;
}

int main(void)
{
    /* LRM_ExitLib() is called only if this succeeded. */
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
