// SCSI commands that do not go through the HBA API: those of a virtual port, and a raw FCP command.
//
// A command is sent as the board's own port or as one of its "vports", each of which has a "wwpn". A fault with the
// status 0 and the reply {"sense": "7000..."} is a check condition; "senseLength" makes the FCP response lie about it.
#include "core/encoding.h"
#include "model/fabric.h"
#include "model/scsi.h"
#include "nqd/board_call.h"
#include "platform/nqd_driver.h"

#include <algorithm>

using namespace sim;

namespace {

constexpr size_t kNameSize = 8;

struct Room {
    void* data;
    uint32_t* size;

    void fill(const Bytes& bytes) const
    {
        *size = static_cast<uint32_t>(std::min<size_t>(*size, bytes.size()));
        std::copy_n(bytes.begin(), *size, static_cast<uint8_t*>(data));
    }
};

std::optional<ScsiAnswer> ask(const BoardCall& call, uint32_t number, const uint8_t* targetWwpn, uint32_t lun,
                              uint8_t operation)
{
    if (call.failed()) {
        if (call.status() != NQD_OK)
            return std::nullopt;
        return ScsiAnswer{.sense = fromHex(call.reply().value("sense", ""))};
    }
    const auto target = findDiscoveredPort(number, "wwpn", {targetWwpn, kNameSize});
    if (!target || !target->contains("luns"))
        return std::nullopt;
    return runScsiCommand(*target, lun, operation);
}

bool ownsPort(uint32_t number, const std::string& wwpn)
{
    const Json vports = board(number).value("vports", Json::array());
    return board(number).at("wwpn") == wwpn ||
           std::any_of(vports.begin(), vports.end(), [&](const Json& vport) { return vport.at("wwpn") == wwpn; });
}

uint32_t sendAs(const char* name, uint32_t number, const uint8_t* vportWwpn, const uint8_t* targetWwpn, uint32_t lun,
                uint8_t operation, Room response, Room sense)
{
    const std::string vport = toHex({vportWwpn, kNameSize});
    const BoardCall call{name, number, {{"vport", vport}, {"wwpn", toHex({targetWwpn, kNameSize})}, {"lun", lun}}};
    const auto answer = ask(call, number, targetWwpn, lun, operation);
    if (!answer || !ownsPort(number, vport))
        return call.status();

    const uint32_t room = *response.size;
    response.fill(answer->data);
    sense.fill(answer->sense);
    if (operation == kReadCapacity10)
        return NQD_OK;
    if (!answer->sense.empty())
        return NQD_ERROR;
    if (answer->data.size() > room)
        return NQD_SCSI_MORE_DATA;
    return answer->data.size() < room ? NQD_SCSI_UNDERRUN : NQD_OK;
}

} // namespace

uint32_t NQD_SendScsiInquiryByWWN(uint32_t number, const uint8_t* vportWwpn, const uint8_t* targetWwpn, uint64_t lun,
                                  uint8_t evpd, uint8_t pageCode, void* response, uint32_t* responseSize, void* sense,
                                  uint32_t* senseSize)
{
    if (evpd != 0 || pageCode != 0)
        return NQD_ERROR;
    return sendAs("NQD_SendScsiInquiryByWWN", number, vportWwpn, targetWwpn, lunNumber(lun), kInquiry,
                  {response, responseSize}, {sense, senseSize});
}

uint32_t NQD_SendReadCapacityByWWN(uint32_t number, const uint8_t* vportWwpn, const uint8_t* targetWwpn, uint64_t lun,
                                   void* response, uint32_t* responseSize, void* sense, uint32_t* senseSize)
{
    return sendAs("NQD_SendReadCapacityByWWN", number, vportWwpn, targetWwpn, static_cast<uint32_t>(lun),
                  kReadCapacity10, {response, responseSize}, {sense, senseSize});
}

uint32_t NQD_SendReportLUNsByWWN(uint32_t number, const uint8_t* vportWwpn, const uint8_t* targetWwpn, void* response,
                                 uint32_t* responseSize, void* sense, uint32_t* senseSize)
{
    return sendAs("NQD_SendReportLUNsByWWN", number, vportWwpn, targetWwpn, 0, kReportLuns, {response, responseSize},
                  {sense, senseSize});
}

uint32_t SendFcpCmd(uint32_t number, const uint8_t* targetWwpn, const void* command, uint32_t commandSize, void* data,
                    uint32_t* dataSize, void* response, uint32_t* responseSize)
{
    constexpr size_t kCommandSize = 32;
    constexpr size_t kOperation = 12;
    constexpr size_t kStatus = 11;
    constexpr size_t kSenseLength = 16;
    constexpr size_t kSense = 32;
    constexpr uint8_t kCheckCondition = 2;

    const std::span request{static_cast<const uint8_t*>(command), commandSize};
    const BoardCall call{"SendFcpCmd", number, {{"wwpn", toHex({targetWwpn, kNameSize})}, {"command", toHex(request)}}};
    if (commandSize != kCommandSize)
        return NQD_ERROR;

    // The library takes the two halves of the LUN value the other way round.
    const uint64_t lun = getBig(request, 4, 4) << 32 | getBig(request, 0, 4);
    const auto answer = ask(call, number, targetWwpn, lunNumber(lun), request[kOperation]);
    if (!answer)
        return call.status();

    Bytes status(kSense + answer->sense.size());
    status[kStatus] = call.reply().value("scsiStatus", answer->sense.empty() ? uint8_t{0} : kCheckCondition);
    putBig(status, kSenseLength, 4, call.reply().value("senseLength", answer->sense.size()));
    putBytes(status, kSense, answer->sense);
    Room{data, dataSize}.fill(answer->data);
    Room{response, responseSize}.fill(status);
    return NQD_OK;
}
