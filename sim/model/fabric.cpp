// What a board sees on its link.
#include "model/fabric.h"

#include "core/boards.h"
#include "core/encoding.h"

#include <algorithm>

namespace sim {
namespace {

// Works out what a board sees afresh at each call, from the host document and the present state of
// the links. fabricOf decides whether a board is attached, and discoveredPorts joins the fabric's
// own ports with the other boards attached to it. findDiscoveredPort and the name server both
// search that list, so a board whose link goes down vanishes from their answers too.
constexpr uint32_t kHostDomain = 0x010000;

namespace ct {
constexpr size_t kPreambleSize = 16;
constexpr size_t kService = 4;
constexpr size_t kCommand = 8;
constexpr size_t kReason = 13;

constexpr uint16_t kNameServer = 0xFC02;
constexpr uint16_t kGetSymbolicPortName = 0x0118;
constexpr uint16_t kGetSymbolicNodeName = 0x0139;
constexpr uint16_t kReject = 0x8001;
constexpr uint16_t kAccept = 0x8002;
constexpr uint8_t kUnableToPerform = 0x09;
} // namespace ct

Json asDiscoveredPort(uint32_t number)
{
    // These keys must match those of the fabric's own ports, because the searches treat both
    // alike. A board has no symbolic name here, so the name server reports an empty one.
    return {{"wwpn", board(number).at("wwpn")}, {"wwnn", board(number).at("wwnn")}, {"fcId", fcIdOf(number)}};
}

// The request must hold the whole preamble, which askNameServer checks first. The payload may
// still be short, hence the size tests before it is read.
std::optional<std::string> registeredName(uint32_t board, std::span<const uint8_t> request)
{
    if (request[0] != 1 || getBig(request, ct::kService, 2) != ct::kNameServer)
        return std::nullopt;
    const uint64_t command = getBig(request, ct::kCommand, 2);
    const auto payload = request.subspan(ct::kPreambleSize);

    for (const Json& port : discoveredPorts(board)) {
        if (command == ct::kGetSymbolicPortName && payload.size() >= 4 &&
            getBig(payload, 0, 4) == numberOf(port.at("fcId")))
            return port.value("registeredName", port.value("symbolicName", ""));
        if (command == ct::kGetSymbolicNodeName && payload.size() >= 8 && port.at("wwnn") == toHex(payload.first(8)))
            return port.value("nodeSymbolicName", "");
    }
    return std::nullopt;
}

} // namespace

bool linkIsUp(uint32_t number)
{
    const Json& link = board(number).at("link");
    return link.at("up") == true && link.at("heldDown") == false;
}

const Json* fabricOf(uint32_t number)
{
    const Json& host = document("host");
    const std::string name = board(number).value("fabric", "main");
    const bool attached = linkIsUp(number) && host.contains("fabrics") && host.at("fabrics").contains(name);
    return attached ? &host.at("fabrics").at(name) : nullptr;
}

uint32_t fcIdOf(uint32_t board)
{
    // Board 2 gets 0x010200.
    return fabricOf(board) != nullptr ? kHostDomain | board << 8 : 0;
}

std::vector<Json> discoveredPorts(uint32_t board)
{
    const Json* const fabric = fabricOf(board);
    if (fabric == nullptr)
        return {};

    std::vector<Json> ports = fabric->value("ports", Json::array());
    for (uint32_t other = 0; other < boardCount(); ++other) {
        // fabricOf points into the host document, so equal pointers mean the same fabric, and a
        // board with its link down gives null and never matches.
        if (other != board && fabricOf(other) == fabric)
            ports.push_back(asDiscoveredPort(other));
    }
    return ports;
}

std::optional<Json> findDiscoveredPort(uint32_t board, const char* key, std::span<const uint8_t> name)
{
    for (const Json& port : discoveredPorts(board)) {
        if (port.at(key) == toHex(name))
            return std::optional<Json>{std::in_place, port};
    }
    return std::nullopt;
}

Bytes askNameServer(uint32_t board, std::span<const uint8_t> request)
{
    const auto name = request.size() >= ct::kPreambleSize ? registeredName(board, request) : std::nullopt;

    Bytes answer(ct::kPreambleSize);
    answer[0] = 1;
    putBig(answer, ct::kService, 2, ct::kNameServer);
    // A registered name that is empty is still accepted and sent with length 0; a request shorter
    // than the preamble is rejected like an unknown port.
    putBig(answer, ct::kCommand, 2, name ? ct::kAccept : ct::kReject);
    if (name) {
        answer.push_back(static_cast<uint8_t>(name->size()));
        std::ranges::copy(*name, std::back_inserter(answer));
    } else {
        answer[ct::kReason] = ct::kUnableToPerform;
    }
    return answer;
}

} // namespace sim
