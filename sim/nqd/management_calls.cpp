// Management commands for another host. The journal keeps each frame, in hexadecimal, as "request".
#include "core/encoding.h"
#include "model/fabric.h"
#include "model/management_link.h"
#include "nqd/board_call.h"
#include "platform/nqd_link.h"

#include <algorithm>

using namespace sim;

namespace {

// This call alone answers with the library's own statuses.
constexpr uint32_t kInsufficientResources = 252;
constexpr uint32_t kLinkUnavailable = 253;
constexpr uint32_t kResponseTimeout = 254;
constexpr uint32_t kBufferOverflow = 255;

uint32_t checkRoad(uint32_t number, std::span<const uint8_t> port, std::span<const uint8_t> frame, uint32_t timeout)
{
    const BoardCall call{
        "SendMgmtCommand", number, {{"wwpn", toHex(port)}, {"request", toHex(frame)}, {"timeout", timeout}}};
    if (call.failed())
        return call.status(kInsufficientResources);
    if (frame.size() % sizeof(uint32_t) != 0)
        return NQD_ERROR;
    return findDiscoveredPort(number, "wwpn", port) ? NQD_OK : kLinkUnavailable;
}

} // namespace

uint32_t SendMgmtCommand(uint32_t number, const uint8_t* wwpn, const void* request, uint32_t requestLength,
                         void* response, uint32_t* responseLength, uint32_t timeout)
{
    const std::span port{wwpn, 8};
    const std::span frame{static_cast<const uint8_t*>(request), requestLength};
    if (const uint32_t status = checkRoad(number, port, frame, timeout); status != NQD_OK)
        return status;

    const std::optional<Bytes> answer = askManagementService(toHex(port), frame, timeout);
    if (!answer)
        return kResponseTimeout;
    if (answer->size() > *responseLength)
        return kBufferOverflow;
    std::ranges::copy(*answer, static_cast<uint8_t*>(response));
    *responseLength = static_cast<uint32_t>(answer->size());
    return NQD_OK;
}
