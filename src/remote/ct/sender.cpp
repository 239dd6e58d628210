// Sending a management command: securing it, putting it into wire order, and reading the peer's rejects.
#include "remote/ct/sender.h"

#include "frame/guarded.h"
#include "frame/log.h"
#include "frame/secure_mode.h"
#include "remote/addresses/ip_address.h"
#include "remote/ct/command_trace.h"
#include "remote/ct/commands.h"
#include "remote/ct/route.h"
#include "remote/ct/transaction_id.h"
#include "remote/ct/upcalls.h"

#include <rized/remote.h>

namespace rized::ct {
namespace {

constexpr int kMaxAttempts = 3;
constexpr size_t kLongestRequest = UINT32_MAX - kSecurePreambleSize - kWordSize; // its wire length must fit 32 bits

std::optional<RM_STATUS> statusOfReject(Frame answer)
{
    if (!answer.isVendorReject())
        return std::nullopt;
    switch (answer.get(kVendorCode)) {
    case RM_CT_REJECT_AUTHENTICATION_FAILED:
        return RM_STATUS_ERROR_AUTHENTICATION_FAILED;
    case RM_CT_REJECT_MANAGEMENT_HOST_ONLY:
        return RM_STATUS_ERROR_MANAGEMENT_HOST_ONLY;
    case RM_CT_REJECT_IS_MANAGEMENT_HOST:
        return RM_STATUS_ERROR_IS_MANAGEMENT_HOST;
    case RM_CT_REJECT_RESTRICTED_IN_VM:
        return RM_STATUS_ERROR_RESTRICTED_IN_VM;
    case RM_CT_REJECT_DIGEST_MISMATCH:
        return RM_STATUS_ERROR_DIGEST_MISMATCH;
    case RM_CT_REJECT_INSUFFICIENT_CREDENTIALS:
        return RM_STATUS_ERROR_INSUFFICIENT_CREDENTIALS;
    default:
        return std::nullopt;
    }
}

// The bytes at the start of a frame that are host-order words in memory.
size_t hostOrderSize(bool isGs4, uint32_t payloadWords)
{
    return (isGs4 ? kSecureHeaderSize : kHeaderSize) + payloadWords * kWordSize;
}

// One command on its way, through all its attempts.
class Delivery {
public:
    Delivery(const Target& target, Frame request, Response& response, uint32_t timeoutSeconds)
        : target_{target}, request_{request}, response_{response},
          timeoutSeconds_{timeoutSeconds}, code_{request.get(kCode)}, route_{isOutOfBandHandle(target.host)
                                                                                 ? outOfBandRoute(target.host)
                                                                                 : inBandRoute(target.port)}
    {
    }

    RM_STATUS run()
    {
        RM_STATUS status = route_->open();
        if (status == RM_STATUS_OK)
            status = sendUntilKeyIsFresh();
        traceOutcome(target_, code_, reject_.value_or(status), reject_.has_value());
        return reject_.value_or(status);
    }

private:
    // A server keeps one key for each host, so another process of this host, or a server that keeps one for all, can
    // spoil an attempt's key with a request of its own.
    RM_STATUS sendUntilKeyIsFresh()
    {
        for (int attempt = 1;; ++attempt) {
            reject_.reset();
            keyWasStale_ = false;
            const RM_STATUS status = getSecureEnabled() && isActiveGsCommand(code_) ? sendSecured() : send(request_);
            if (!keyWasStale_ || attempt == kMaxAttempts)
                return status;
        }
    }

    RM_STATUS sendSecured()
    {
        RequestKey key{};
        if (const RM_STATUS status = RequestAntiReplayKeyFromServer(target_, key); status != RM_STATUS_OK) {
            traceLine(Log::Security,
                      "IssueMgmtCmd: error back from secure requestAntiReplayKeyFromServer routine.\nStatus=%08x",
                      status);
            return status;
        }
        Bytes secured;
        if (const RM_STATUS status = makeSecuredCopy(request_, key, secured); status != RM_STATUS_OK) {
            traceLine(Log::Security, "IssueMgmtCmd: error back from SM_FormatSecurityClient routine.\nStatus=%08x",
                      status);
            return status;
        }
        stampTransactionId(Frame{secured});
        return send(Frame{secured});
    }

    RM_STATUS send(Frame frame)
    {
        const SwapCounts counts = frame.hasServiceOf(RM_CT_CLASS_RAW_PAYLOAD) ? SwapCounts{} : getSwapCounts(code_);
        const size_t commandSize = hostOrderSize(frame.isGs4(), counts.command);
        traceSwap("Cmd", commandSize);
        const Bytes wire = wireCopy(frame.bytes(), commandSize);
        traceRequest(wire);
        traceLine(Log::Error, "Calling SendMgmtCmdFunc... Timeout=%08x", timeoutSeconds_);

        const RM_STATUS status = route_->send(code_, wire, response_, timeoutSeconds_);
        readReject(Frame{response_.received(), ByteOrder::Big});
        if (status != RM_STATUS_OK)
            return status;

        // The server answers in the form that the command had before it was secured.
        traceResponse(response_.received());
        const size_t responseSize = hostOrderSize(request_.isGs4(), counts.response);
        traceSwap("Rsp", responseSize);
        swapWords(response_.received(), responseSize);
        return RM_STATUS_OK;
    }

    void readReject(Frame answer)
    {
        reject_ = statusOfReject(answer);
        keyWasStale_ = answer.isReject() && answer.get(kVendorCode) == RM_CT_REJECT_DIGEST_MISMATCH;
    }

    void traceSwap(const char* side, size_t size) const
    {
        if (!kHostIsBigEndian) {
            trace(Log::Error, "\nIssueMgmtCmd: Swap %s Blk: opcode=%04x, n%sSwapCount=%08zx (bc=%08zx)", side, code_,
                  side, size / kWordSize, size);
        }
    }

    const Target& target_;
    Frame request_;
    Response& response_;
    uint32_t timeoutSeconds_;
    uint32_t code_;
    std::unique_ptr<Route> route_;
    std::optional<RM_STATUS> reject_; // of the last attempt
    bool keyWasStale_ = false;
};

} // namespace

void stampTransactionId(Frame frame)
{
    if (frame.get(kTransactionId) == 0)
        frame.set(kTransactionId, gTransactionId++);
}

RM_STATUS sendCommand(const Target& target, Frame request, Response& response, uint32_t timeoutSeconds)
{
    if (request.size() < kPreambleSize || request.size() > kLongestRequest)
        return RM_STATUS_ERROR_ARG;
    traceCommandStart(target, request, response);
    return Delivery{target, request, response, timeoutSeconds}.run();
}

} // namespace rized::ct

using namespace rized;

RM_STATUS IssueMgmtCmd(HBA_NAME host, HBA_NAME targetPort, void* request, uint32_t requestLength, void* response,
                       uint32_t* responseLength, uint32_t timeoutSeconds)
{
    if (responseLength == nullptr || missingBuffer(request, requestLength) || missingBuffer(response, *responseLength))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        const ct::Frame frame{{static_cast<uint8_t*>(request), requestLength}};
        ct::Response answer{.room = {static_cast<uint8_t*>(response), *responseLength}};
        ct::stampTransactionId(frame);
        const RM_STATUS status = ct::sendCommand({host, targetPort}, frame, answer, timeoutSeconds);
        *responseLength = answer.length;
        return status;
    });
}

RM_STATUS SetOOBTimeout(uint32_t /*seconds*/)
{
    return RM_STATUS_OK;
}

uint32_t GetOOBTimeout()
{
    return ct::kOutOfBandTimeoutSeconds;
}
