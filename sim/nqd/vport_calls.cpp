// NPIV. A board's field "vports" lists its virtual ports. Its field "npiv" may give "unmet", the ready-check bits that
// are to stay clear; "state", which a new port reaches; and "readsUntilState", how many reads it has no state for.
#include "core/encoding.h"
#include "model/fabric.h"
#include "nqd/board_call.h"
#include "platform/nqd_vport.h"

#include <algorithm>
#include <utility>

using namespace sim;

namespace {

constexpr uint32_t kAllChecks = 0xFF;
constexpr uint8_t kActive = 2;

constexpr uint32_t kBadBoard = 3;
constexpr uint32_t kCreateNotReady = 1;
constexpr uint32_t kCreateNameExists = 5;
constexpr uint32_t kCreateBadName = 6;
constexpr uint32_t kNoSuchPort = 4;

Json npivSettings(uint32_t number)
{
    return board(number).value("npiv", Json::object());
}

uint32_t readyChecks(uint32_t number)
{
    uint32_t unmet = npivSettings(number).value("unmet", 0U);
    if (!linkIsUp(number))
        unmet |= NQD_NPIV_LINK_UP;
    if (fabricOf(number) == nullptr)
        unmet |= NQD_NPIV_FABRIC;
    return kAllChecks & ~unmet;
}

Json::array_t& vportsOf(uint32_t number)
{
    return editBoard(number).emplace("vports", Json::array()).first->get_ref<Json::array_t&>();
}

Json* findVport(uint32_t number, const uint8_t* wwpn)
{
    Json::array_t& vports = vportsOf(number);
    const auto found = std::ranges::find_if(vports, [&](const Json& each) {
        return each.at("wwpn") == toHex({wwpn, 8});
    });
    return found != vports.end() ? &*found : nullptr;
}

void describe(uint32_t number, const Json& vport, NqdVportAttributes& attributes)
{
    putBytes(attributes.wwpn, 0, fromHex(vport.value("wwpn", "")));
    putBytes(attributes.wwnn, 0, fromHex(vport.value("wwnn", "")));
    putText(attributes.name, vport.value("name", ""));
    attributes.wordB = vport.value("fcId", 0U);
    attributes.state = vport.value("readsUntilState", 0U) > 0 ? 0 : vport.value("state", kActive);
    attributes.readyChecks = readyChecks(number);
}

// A virtual port logs in to the fabric's two servers as well as to its ports. Those that are no targets are hidden.
std::vector<NqdNodeInfo> nodesSeen(uint32_t number)
{
    std::vector<NqdNodeInfo> nodes{{.fcId = 0xFFFFFE}, {.fcId = 0xFFFFFC}};
    for (uint32_t target = 0; const Json& port : discoveredPorts(number)) {
        NqdNodeInfo& node = nodes.emplace_back();
        node.fcId = static_cast<uint32_t>(numberOf(port.at("fcId")));
        putBytes(node.wwpn, 0, fromHex(port.value("wwpn", "")));
        putBytes(node.wwnn, 0, fromHex(port.value("wwnn", "")));
        if (port.contains("luns"))
            node.scsiTarget = target++;
        else
            node.flags = NQD_NODE_HIDDEN;
    }
    return nodes;
}

template <typename Head, typename Row>
uint32_t fillList(Head* head, const std::vector<Row>& rows)
{
    const size_t room = std::exchange(head->count, static_cast<uint32_t>(rows.size()));
    std::copy_n(rows.begin(), std::min(room, rows.size()), static_cast<Row*>(static_cast<void*>(head + 1)));
    return room < rows.size() ? NQD_VPORT_MORE_DATA : NQD_OK;
}

} // namespace

uint32_t NQD_VPCreate(uint32_t number, const char* name, NqdVportAttributes* attributes)
{
    const BoardCall call{"NQD_VPCreate", number, {{"wwpn", toHex(attributes->wwpn)}}};
    if (call.failed())
        return call.status();

    attributes->readyChecks = readyChecks(number);
    if (attributes->readyChecks != kAllChecks)
        return kCreateNotReady;
    if (getBig(attributes->wwpn, 0, 8) == 0 || findBoard(toHex(attributes->wwpn)))
        return kCreateBadName;
    if (findVport(number, attributes->wwpn) != nullptr)
        return kCreateNameExists;

    Json vport = npivSettings(number);
    vport.update({{"wwpn", toHex(attributes->wwpn)},
                  {"wwnn", toHex(attributes->wwnn)},
                  {"name", name != nullptr ? name : ""},
                  {"fcId", fcIdOf(number) + vportsOf(number).size() + 1}});
    vportsOf(number).push_back(vport);
    describe(number, vport, *attributes);
    return NQD_OK;
}

uint32_t NQD_VPGetAttrib(uint32_t number, const uint8_t* wwpn, NqdVportAttributes* attributes)
{
    const BoardCall call{"NQD_VPGetAttrib", number};
    if (call.failed())
        return call.status(kBadBoard);
    Json* const vport = findVport(number, wwpn);
    if (vport == nullptr)
        return kNoSuchPort;

    (*vport)["readsUntilState"] = std::max(vport->value("readsUntilState", 0U), 1U) - 1;
    describe(number, *vport, *attributes);
    return NQD_OK;
}

uint32_t NQD_VPDeleteV2(uint32_t number, const uint8_t* wwpn, uint32_t, uint32_t)
{
    const BoardCall call{"NQD_VPDeleteV2", number};
    if (call.failed())
        return call.status(kBadBoard);
    const Json* const vport = findVport(number, wwpn);
    if (vport == nullptr)
        return kNoSuchPort;

    std::erase(vportsOf(number), Json(*vport));
    return NQD_OK;
}

uint32_t NQD_VPGetList(uint32_t number, NqdVportList* list)
{
    const BoardCall call{"NQD_VPGetList", number};
    if (call.failed())
        return call.status(kBadBoard);

    std::vector<NqdVportRow> rows;
    for (const Json& vport : board(number).value("vports", Json::array())) {
        NqdVportRow& row = rows.emplace_back();
        putBytes(row.wwpn, 0, fromHex(vport.value("wwpn", "")));
        putBytes(row.wwnn, 0, fromHex(vport.value("wwnn", "")));
        row.fcId = vport.value("fcId", 0U);
    }
    return fillList(list, rows);
}

uint32_t NQD_GetAllNodeInfoByWWN(uint32_t number, const uint8_t* wwpn, NqdNodeInfoList* list)
{
    const BoardCall call{"NQD_GetAllNodeInfoByWWN", number};
    if (call.failed())
        return call.status(kBadBoard);
    return findVport(number, wwpn) != nullptr ? fillList(list, nodesSeen(number)) : kNoSuchPort;
}

uint32_t NQD_NPIVReadyTest(uint32_t number, uint32_t* checks)
{
    const BoardCall call{"NQD_NPIVReadyTest", number};
    if (call.failed())
        return call.status();
    *checks = readyChecks(number);
    return NQD_OK;
}
