// The host's boards.
#include "core/boards.h"

#include "core/encoding.h"
#include "platform/device_ids.h"

namespace sim {
namespace {

// Turns the adapters of the "host" document into one document per port, and looks these up by
// number or WWPN. installBoards completes an adapter before makeBoard copies it, so its boards
// inherit the filled-in index, serial number and bus. findBoard searches only the numbers below
// the count that installBoards stores at the end.
constexpr unsigned kFirstPciBus = 3;

// emplace leaves a key that is already there, so what the host file gives wins.
void fillIn(Json& object, const Json& defaults)
{
    for (const auto& field : defaults.items())
        object.emplace(field.key(), field.value());
}

Json makeBoard(const Json& adapter, unsigned portIndex, uint32_t number)
{
    Json made = adapter;
    made.erase("port");
    made.erase("boards");
    // A null in the port's entry removes the adapter's field from this board.
    if (adapter.contains("port") && portIndex < adapter.at("port").size())
        made.merge_patch(adapter.at("port").at(portIndex));

    // Twelve hex digits, which the prefixes bring to 16. For adapter 0, port 1 they end in 000101.
    const std::string unique = format("%06x%04x%02x", rized::kMakerOui, made.value("index", 0U) + 1, portIndex);
    fillIn(made, {{"number", number},
                  {"portIndex", portIndex},
                  {"pciFunction", portIndex},
                  {"wwpn", "1000" + unique},
                  {"wwnn", "2000" + unique}});
    return made;
}

} // namespace

uint32_t boardCount()
{
    return document("host").value("boardCount", 0U);
}

const Json& board(uint32_t number)
{
    return document(boardDocument(number));
}

Json& editBoard(uint32_t number)
{
    return editDocument(boardDocument(number));
}

std::optional<uint32_t> findBoard(std::string_view wwpn)
{
    for (uint32_t number = 0; number < boardCount(); ++number) {
        if (board(number).at("wwpn").get_ref<const std::string&>() == wwpn)
            return number;
    }
    return std::nullopt;
}

void installBoards()
{
    Json& host = editDocument("host");
    uint32_t number = 0;
    for (unsigned index = 0; Json & adapter : host.at("adapters")) {
        fillIn(adapter, {{"index", index},
                         {"serialNumber", format("RZ%08u", 41000001 + index)},
                         {"pciBus", kFirstPciBus + index},
                         {"boards", Json::array()}});
        // The number runs on across adapters: with 2 ports and 1 port, their lists are [0, 1] and
        // [2].
        for (unsigned port = 0; port < adapter.value("ports", 0U); ++port, ++number) {
            editBoard(number) = makeBoard(adapter, port, number);
            adapter["boards"].push_back(number);
        }
        ++index;
    }
    host["boardCount"] = number;
}

} // namespace sim
