// The calls for the FCoE ASIC of a Gorvik board, and for the FIP settings and forwarders of an FCoE function.
#include "core/encoding.h"
#include "model/fcoe_asic.h"
#include "nqd/board_call.h"
#include "platform/nqd_fcoe.h"

#include <algorithm>
#include <cstring>

using namespace sim;

namespace {

constexpr size_t kJournaledWords = 10;
constexpr uint32_t kRefused = 1;
constexpr uint16_t kForwarderActive = 1;

Json detailsOf(std::span<const uint8_t> command)
{
    Json words = Json::array();
    for (size_t index = 1; index < std::min(command.size() / 4, kJournaledWords); ++index)
        words.push_back(getLittle(command, 4 * index, 4));
    return {{"opcode", getLittle(command, 0, 4)}, {"words", words}, {"size", command.size()}};
}

bool isFcoeFunction(uint32_t number)
{
    return board(number).contains("fip");
}

void putHex(std::span<uint8_t> field, const Json& digits)
{
    putBytes(field, 0, fromHex(digits.get<std::string>()));
}

NqdForwarder forwarderFrom(const Json& description, const Json& fip)
{
    NqdForwarder forwarder{.State = description.value("active", false) ? kForwarderActive : uint16_t{0},
                           .LKA_Period = 8000,
                           .Priority = description.value("priority", 128U)};
    putHex(forwarder.fabric_name, description.at("fabric"));
    putHex(forwarder.switch_name, description.at("switch"));
    putHex(forwarder.Mac, description.at("mac"));
    putHex(forwarder.FCMap, fip.at("fcMap"));
    const size_t vlan = fip.at("vlan");
    std::span{forwarder.data}[vlan / 8 % sizeof forwarder.data] = static_cast<uint8_t>(1U << vlan % 8);
    return forwarder;
}

} // namespace

// The journal has "opcode", the first "words" after it, and "size". A fault whose reply is {"code": N} is the ASIC's
// refusal; any other is a failure of the exchange.
uint32_t NQD_SendPelkoCommand(uint32_t number, const void* command, uint32_t commandSize, void* reply,
                              uint32_t* replySize)
{
    if (commandSize < kAsicCodeSize || *replySize < kAsicCodeSize)
        return NQD_ERROR;
    const std::span request{static_cast<const uint8_t*>(command), commandSize};
    const BoardCall call{"NQD_SendPelkoCommand", number, detailsOf(request)};
    if (!call.boardExists() || !hasFcoeAsic(number) || (call.failed() && !call.reply().contains("code")))
        return call.status();

    const std::optional<Bytes> answer = call.failed() ? std::nullopt : runAsicCommand(number, request);
    Bytes whole(kAsicCodeSize);
    if (answer)
        whole.insert(whole.end(), answer->begin(), answer->end());
    else
        putLittle(whole, 0, kAsicCodeSize, call.reply().value("code", kRefused));
    *replySize = std::min(*replySize, static_cast<uint32_t>(whole.size()));
    std::memcpy(reply, whole.data(), *replySize);
    return NQD_OK;
}

uint32_t NQD_FCoEGetParams(uint32_t number, NqdFipParams* params)
{
    const BoardCall call{"NQD_FCoEGetParams", number};
    if (call.failed() || !isFcoeFunction(number) || params->version != NQD_FCOE_RECORD_VERSION)
        return call.status();

    const Json& fip = board(number).at("fip");
    putHex(params->FCMap, fip.at("fcMap"));
    params->VLanValid = fip.at("vlanValid");
    params->VLanId = fip.at("vlan");
    return NQD_OK;
}

uint32_t NQD_FCoESetParams(uint32_t number, const NqdFipParams* params)
{
    const BoardCall call{"NQD_FCoESetParams", number};
    if (call.failed() || !isFcoeFunction(number) || params->version != NQD_FCOE_RECORD_VERSION)
        return call.status();

    editBoard(number)["fip"] = {
        {"fcMap", toHex(params->FCMap)}, {"vlanValid", params->VLanValid}, {"vlan", params->VLanId}};
    return NQD_OK;
}

uint32_t NQD_FCoEGetFCFConnectList(uint32_t number, NqdConnectList* list)
{
    const BoardCall call{"NQD_FCoEGetFCFConnectList", number};
    if (call.failed() || !isFcoeFunction(number) || list->version != NQD_FCOE_RECORD_VERSION)
        return call.status();

    const Json& stored = board(number).at("connectList");
    list->numberOfEntries = stored.at("entries");
    list->maxNumOfEntries = 1;
    list->flags = stored.at("flags");
    list->vlan_id = stored.at("vlan");
    putHex(list->fabric_name, stored.at("fabric"));
    putHex(list->switch_name, stored.at("switch"));
    return NQD_OK;
}

uint32_t NQD_FCoESetFCFConnectList(uint32_t number, const NqdConnectList* list)
{
    const BoardCall call{"NQD_FCoESetFCFConnectList", number};
    if (call.failed() || !isFcoeFunction(number) || list->version != NQD_FCOE_RECORD_VERSION ||
        list->numberOfEntries > 1)
        return call.status();

    editBoard(number)["connectList"] = {{"entries", list->numberOfEntries},
                                        {"flags", list->flags},
                                        {"vlan", list->vlan_id},
                                        {"fabric", toHex(list->fabric_name)},
                                        {"switch", toHex(list->switch_name)}};
    return NQD_OK;
}

// Fills the room that there is, and counts all forwarders.
uint32_t NQD_FCoEGetFCFList(uint32_t number, NqdForwarderList* list)
{
    const BoardCall call{"NQD_FCoEGetFCFList", number, {{"room", list->count}}};
    if (call.failed() || !isFcoeFunction(number) || list->Version != NQD_FCOE_RECORD_VERSION)
        return call.status();

    const Json& known = board(number).at("forwarders");
    auto* entries = reinterpret_cast<uint8_t*>(list + 1);
    list->ActiveFCFs = 0;
    for (size_t index = 0; index < known.size(); ++index) {
        const NqdForwarder forwarder = forwarderFrom(known[index], board(number).at("fip"));
        if (forwarder.State == kForwarderActive)
            ++list->ActiveFCFs;
        if (index < list->count)
            std::memcpy(entries + index * sizeof forwarder, &forwarder, sizeof forwarder);
    }
    list->count = static_cast<uint16_t>(known.size());
    return NQD_OK;
}
