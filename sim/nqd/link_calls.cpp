// The calls for a port's link.
#include "core/encoding.h"
#include "model/board_state.h"
#include "model/fabric.h"
#include "nqd/board_call.h"
#include "platform/nqd_link.h"

using namespace sim;

namespace {

uint32_t readLinkInfo(const char* name, uint32_t number, NqdLinkInfo& info)
{
    const BoardCall call{name, number};
    if (call.failed())
        return call.status();

    const Json& link = board(number).at("link");
    info = {};
    info.linkEventTag = link.at("events");
    info.address = static_cast<uint32_t>(numberOf(link.value("address", Json(fcIdOf(number)))));
    info.a_linkState = link.at("heldDown") == true ? NQD_LINK_HELD_DOWN
                       : linkIsUp(number)          ? NQD_LINK_READY
                                                   : NQD_LINK_DOWN;
    for (const Json& position : link.at("loopMap"))
        std::span{info.loopMap}[info.loopMapCount++] = static_cast<uint8_t>(numberOf(position));
    return NQD_OK;
}

} // namespace

uint32_t GetLinkInfo(uint32_t number, NqdLinkInfo* info)
{
    return readLinkInfo("GetLinkInfo", number, *info);
}

uint32_t NQD_GetLinkInfo(uint32_t number, NqdLinkInfo* info)
{
    return readLinkInfo("NQD_GetLinkInfo", number, *info);
}

uint32_t NQD_GetPersistLinkDown(uint32_t number, uint16_t* linkDown)
{
    const BoardCall call{"NQD_GetPersistLinkDown", number};
    if (call.failed())
        return call.status(call.boardExists() ? NQD_ERROR : NQD_LINK_DOWN_BAD_BOARD);
    if (!hasDriverFeature(number, NQD_FEATURE_PERSIST_LINK_DOWN))
        return NQD_LINK_DOWN_UNSUPPORTED;

    *linkDown = board(number).at("link").at("persistDown") == true ? 1 : 0;
    return NQD_OK;
}

uint32_t NQD_SetPersistLinkDown(uint32_t number, uint16_t linkDown)
{
    const BoardCall call{"NQD_SetPersistLinkDown", number, {{"linkDown", linkDown}}};
    if (call.failed())
        return call.status(call.boardExists() ? NQD_ERROR : NQD_LINK_DOWN_BAD_BOARD);
    if (!hasDriverFeature(number, NQD_FEATURE_PERSIST_LINK_DOWN))
        return NQD_LINK_DOWN_UNSUPPORTED;
    if (linkDown > 1)
        return NQD_LINK_DOWN_BAD_VALUE;

    Json& link = editBoard(number)["link"];
    link["persistDown"] = linkDown == 1;
    if (linkDown == 1)
        link["heldDown"] = true;
    return NQD_OK;
}

uint32_t NQD_GetQoSLinkSpeed(uint32_t number, uint16_t* limit)
{
    const BoardCall call{"NQD_GetQoSLinkSpeed", number};
    if (call.failed())
        return call.status();
    if (!board(number).contains("qosLimit"))
        return NQD_ERROR;

    *limit = board(number).at("qosLimit");
    return NQD_OK;
}

// The link's field "loopback" holds the mode until the board is reset.
uint32_t NQD_ConfigLoopback(uint32_t number, uint32_t mode, uint32_t timeout)
{
    const BoardCall call{"NQD_ConfigLoopback", number, {{"mode", mode}, {"timeout", timeout}}};
    if (call.failed())
        return call.status();
    if (mode != NQD_LOOPBACK_INTERNAL && mode != NQD_LOOPBACK_EXTERNAL)
        return NQD_ERROR;

    editBoard(number)["link"]["loopback"] = mode;
    return NQD_OK;
}
