// What the adapter tests ask of a board: loopback, ECHO, the PCI loopback and the locator light (the field "beacon").
// "link" may give "corruptAt", the byte that comes back wrong; a remote port may give "echoReject", its reason code.
#include "core/encoding.h"
#include "model/fabric.h"
#include "nqd/board_call.h"
#include "nqd/commands.h"
#include "nqd/jxi_config.h"
#include "platform/nqd_link.h"

#include <algorithm>

using namespace sim;

namespace {

constexpr uint8_t kEcho = 0x10;
constexpr uint8_t kAccept = 0x02;
constexpr uint8_t kReject = 0x01;
constexpr uint8_t kCommandNotSupported = 0x0B;
constexpr size_t kRejectSize = 8;

void sendRound(uint32_t number, std::span<const uint8_t> sent, std::span<uint8_t> received)
{
    putBytes(received, 0, sent);
    if (const size_t spoilt = board(number).at("link").value("corruptAt", SIZE_MAX); spoilt < received.size())
        received[spoilt] ^= 0xFF;
}

std::span<uint8_t> hostBuffer(const Mailbox& mailbox, size_t descriptor)
{
    const uint64_t address = uint64_t{mailbox.words[descriptor + 2]} << 32 | mailbox.words[descriptor + 1];
    return {reinterpret_cast<uint8_t*>(address), mailbox.bits(descriptor, 23, 0)};
}

bool namesOwnPort(const ConfigRequest& request)
{
    return bitsOf(request.data[0], 7, 0) == (0x40 | board(request.board).at("portIndex").get<uint32_t>());
}

} // namespace

uint32_t NQD_RunLoopbackTest(uint32_t number, const NqdLoopbackRequest* request)
{
    const std::span sent{request->transmit, request->byteCount};
    const BoardCall call{"NQD_RunLoopbackTest", number, {{"start", toHex(sent.first(12))}}};
    if (call.failed())
        return call.status();

    const uint32_t mode = board(number).at("link").value("loopback", 0U);
    if (mode == 0)
        return NQD_LOOPBACK_NOT_READY;
    if (mode == NQD_LOOPBACK_EXTERNAL && !linkIsUp(number))
        return NQD_LOOPBACK_LINK_DOWN;
    sendRound(number, sent, {request->receive, request->byteCount});
    return NQD_OK;
}

uint32_t NQD_EndLoopback(uint32_t number)
{
    const BoardCall call{"NQD_EndLoopback", number};
    if (call.failed())
        return call.status();
    editBoard(number)["link"].erase("loopback");
    return NQD_OK;
}

uint32_t NQD_SendELSCmd(uint32_t number, const NqdElsDestination* destination, const void* request,
                        uint32_t requestLength, void* response, uint32_t* responseLength)
{
    const BoardCall call{"NQD_SendELSCmd", number};
    if (call.failed())
        return call.status();
    if (!linkIsUp(number))
        return NQD_ELS_LINK_DOWN;
    const auto port = findDiscoveredPort(number, "wwpn", destination->wwpn);
    if (!port)
        return NQD_ELS_UNREACHABLE;

    const std::span sent{static_cast<const uint8_t*>(request), requestLength};
    const std::span answer{static_cast<uint8_t*>(response), *responseLength};
    if (const uint8_t reason = sent[0] == kEcho ? port->value("echoReject", uint8_t{0}) : kCommandNotSupported) {
        putBytes(answer, 0, Bytes{kReject, 0, 0, 0, 0, reason, 0, 0});
        *responseLength = kRejectSize;
    } else {
        sendRound(number, sent, answer);
        answer[0] = kAccept;
        *responseLength = requestLength;
    }
    return NQD_OK;
}

uint16_t sim::copyAcrossTheBus(const Mailbox& mailbox)
{
    const auto sent = hostBuffer(mailbox, 2);
    const auto received = hostBuffer(mailbox, 5);
    if (sent.empty() || sent.size() != received.size())
        return MAILBOX_STATUS_FAILURE;
    putBytes(received, 0, sent);
    return MAILBOX_STATUS_SUCCESS;
}

uint16_t sim::accessBeacon(const Mailbox& mailbox)
{
    if (mailbox.bits(1, 29, 0) == 1)
        editBoard(mailbox.board)["beacon"] = mailbox.bits(2, 7, 0) == 1;
    mailbox.words[2] = board(mailbox.board).value("beacon", false);
    return MAILBOX_STATUS_SUCCESS;
}

ConfigAnswer sim::getBeacon(const ConfigRequest& request)
{
    if (!namesOwnPort(request))
        return kIllegalField;
    request.data[0] = board(request.board).value("beacon", false);
    return {.length = sizeof(uint32_t)};
}

ConfigAnswer sim::setBeacon(const ConfigRequest& request)
{
    if (!namesOwnPort(request))
        return kIllegalField;
    const bool on = bitsOf(request.data[0], 15, 8) == 1;
    if (on == board(request.board).value("beacon", false))
        return {JXI_STATUS_FAILED, JXI_ADDITIONAL_NO_CHANGE};
    editBoard(request.board)["beacon"] = on;
    return {};
}
