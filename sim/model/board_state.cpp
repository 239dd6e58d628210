// How a board is doing, and how it starts.
#include "model/board_state.h"

#include "core/boards.h"
#include "core/encoding.h"
#include "model/dump_table.h"
#include "model/load_lists.h"
#include "model/object_store.h"
#include "model/port_names.h"
#include "model/product_data.h"
#include "model/regions.h"
#include "platform/nqd.h"

namespace sim {

// Reads and changes the fields of a board's JSON document that tell its condition. installAdapters
// gives the boards their first state and contents, and rebootAdapters resets a board before it
// starts that board's written names. The compound reads hold a StateLock to the end, because the
// references they follow lead into shared state.
uint32_t boardState(uint32_t number)
{
    return get(boardDocument(number), "/state");
}

void setBoardState(uint32_t number, uint32_t state)
{
    set(boardDocument(number), "/state", state);
}

bool isJxi4(uint32_t number)
{
    const StateLock lock;
    return board(number).at("jxiLevel") >= 4;
}

bool isOverheated(uint32_t number)
{
    const StateLock lock;
    const Json& temperature = board(number).at("temperature");
    // Reaching the critical value is enough: 90 against a critical 90 counts as overheated.
    return temperature.at("now") >= temperature.at("critical");
}

bool hasDriverFeature(uint32_t number, uint64_t feature)
{
    const StateLock lock;
    return (numberOf(board(number).at("driver").at("features")) & feature) != 0;
}

void resetBoard(uint32_t number)
{
    const StateLock lock;
    Json& self = editBoard(number);
    self["state"] = DDI_ONDI;
    self["ready"] = true;
    // linkIsUp tests heldDown, so a link held down for the moment is released here unless
    // persistDown is set.
    self["link"]["heldDown"] = self["link"]["persistDown"];
    self["link"].erase("loopback");
}

void installAdapters()
{
    for (uint32_t number = 0; number < boardCount(); ++number) {
        // emplace leaves a field that is already there, so a board described with another state
        // keeps it.
        editBoard(number).emplace("state", DDI_ONDI);
        editBoard(number).emplace("ready", true);

        installNames(number);
        if (isJxi4(number)) {
            installObjects(number);
        } else {
            installPrograms(number);
            installDumpTable(number);
        }
        installVpd(number);
        installGivenRegions(number);
    }
}

void rebootAdapters(Reboot kind)
{
    for (uint32_t number = 0; number < boardCount(); ++number) {
        resetBoard(number);
        startWrittenNames(number, kind);
    }
}

} // namespace sim
