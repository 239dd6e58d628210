// What the log says about a management command.
#include "remote/ct/command_trace.h"

#include "base/text.h"
#include "frame/ip_text.h"
#include "frame/log.h"
#include "frame/wwn_text.h"
#include "remote/addresses/ip_address.h"

#include <rized/status.h>

namespace rized::ct {
namespace {

// Writes the log lines for one management command: its start, the request and response frames, and
// its outcome. Frame dumps are cut to the length that the traced levels ask for, while the outcome
// line puts target and status into words. Nothing is kept between calls, and the command itself is
// only read.
constexpr Log kAnyFrameDump = Log::FrameHead | Log::FrameStart | Log::FrameWhole;

ByteView dumpedPart(ByteView wire)
{
    // The widest dump that is switched on wins, and the head is the fallback. The minimum below
    // keeps a frame shorter than the limit from being read past its end.
    if (isTraced(Log::FrameWhole))
        return wire;
    return wire.first(std::min<size_t>(isTraced(Log::FrameStart) ? kFrameStartBytes : kFrameHeadBytes, wire.size()));
}

std::string statusText(RM_STATUS status)
{
    switch (status) {
    case RM_STATUS_OK:
        return "Success";
    case RM_STATUS_ERROR_AUTHENTICATION_FAILED:
        return "ERROR: Authentication Failed";
    case RM_STATUS_ERROR_INSUFFICIENT_RESOURCES:
        return "ERROR: Insufficient Resources";
    case RM_STATUS_ERROR_LINK_UNAVAILABLE:
        return "ERROR: Link Unavailable";
    case RM_STATUS_ERROR_RESPONSE_TIMEOUT:
        return "ERROR: Rsp Timeout";
    case RM_STATUS_ERROR_BUFFER_OVERFLOW:
        return "ERROR: Buffer Overflow";
    case RM_STATUS_ERROR_HOST_TIMEOUT:
        return "ERROR: OOB timeout";
    case RM_STATUS_ERROR_SERVICE_NOT_RESPONDING:
        return "ERROR: No TVN Services Listening";
    case RM_STATUS_ERROR_MANAGEMENT_HOST_ONLY:
        return "ERROR: Request to non-managment host";
    case RM_STATUS_ERROR_IS_MANAGEMENT_HOST:
        return "ERROR: Request to managment host";
    default:
        // A status without a text of its own still shows its number.
        return formatText("Unknown Response Code: %u", status);
    }
}

std::string targetText(const Target& target)
{
    std::string text;
    // An out-of-band host that does not resolve adds nothing. Each part ends with a comma and a
    // space, because traceOutcome puts OpCode straight after this text.
    if (const auto address = isOutOfBandHandle(target.host) ? resolveIpHandle(target.host) : std::nullopt)
        text = (isTableHandle(target.host) ? "Host= " : "Host=") + CRM_IPtoStrA(*address) + ", ";
    if (!isOutOfBandHandle(target.port))
        text += "adapter " + wwnText(target.port) + ", ";
    return text;
}

} // namespace

void traceCommandStart(const Target& target, Frame request, const Response& response)
{
    traceLine(Log::Error, "IssueMgmtCmd: Before call SendMgmtCmdFunc: *rSize=%08zx", response.room.size());
    // Asked first, so that the adapter's name is not turned into text for a line that nobody
    // traces.
    if (isTraced(Log::Remote)) {
        traceStamped(Log::Remote, "SendMgmtCmd: ObjHba=%s:, pCmd=%08lx, cSize2=%08zx, pRsp=%08lx, *rSize=%08zx",
                     wwnText(target.port).c_str(), reinterpret_cast<uintptr_t>(request.bytes().data()),
                     roundUpToWords(request.size()), reinterpret_cast<uintptr_t>(response.room.data()),
                     response.room.size());
    }
}

void traceRequest(ByteView wire)
{
    traceBytes(kAnyFrameDump, dumpedPart(wire), "IssueMgmtCmd: CT Request");
}

void traceResponse(ByteView wire)
{
    trace(kAnyFrameDump, "\n");
    traceBytes(kAnyFrameDump, dumpedPart(wire), "IssueMgmtCmd: CT Response");
}

void traceOutcome(const Target& target, uint32_t code, RM_STATUS status, bool rejected)
{
    // For these two statuses the line depends on Log::Remote, and a peer's reject asks about
    // Log::Error as well. Every other status, such as a timeout, is written under Log::Always
    // whatever else is traced.
    const bool isRoutine = status == RM_STATUS_OK || status == RM_STATUS_ERROR_AUTHENTICATION_FAILED;
    if (isRoutine && !isTraced(rejected ? Log::Remote | Log::Error : Log::Remote))
        return;
    traceStamped(Log::Always, "SendMgmtCommand - %sOpCode 0x%x, Status=%u - %s", targetText(target).c_str(), code,
                 status, statusText(status).c_str());
}

} // namespace rized::ct
