// What the RRM_ requests share.
#include "remote/requests/request.h"

#include "remote/addresses/ip_address.h"

#include <rized/status.h>

namespace rized {
namespace {

constexpr uint32_t kInBandResponseSize = 16384;
constexpr ct::Field kRemoteStatus{112};
constexpr size_t kDescriptorLengthOffset = 2;
constexpr size_t kDescriptorNameOffset = 32;

} // namespace

// The room of response_ comes from exchange_, so exchange_ has to stay declared before response_
// in the class: members are built in the order of their declaration, whatever this list says.
RemoteRequest::RemoteRequest(const ct::Target& target, uint8_t commandClass, ct::Command command, size_t size,
                             uint32_t responseSize)
    : target_{target}, command_{command}, exchange_{commandClass, static_cast<uint32_t>(size), responseSize},
      response_{.room = exchange_.responseRoom()}
{
    restart();
}

RM_STATUS RemoteRequest::send(const SendTrace& lines, uint32_t timeoutSeconds, size_t length)
{
    // A length beyond the frame, such as the default SIZE_MAX, means the whole frame. An empty
    // last fragment of a file sends just the 136 bytes before its data.
    const ct::Frame sent{frame().bytes().first(std::min(length, frame().size()))};
    trace(lines.before, "\n%s: Before call IssueMgmtCmd: rSize=%08zx", lines.name, response_.room.size());
    ct::stampTransactionId(sent);
    const RM_STATUS status = ct::sendCommand(target_, sent, response_, timeoutSeconds);
    trace(lines.after, "\n%s:%sAfter call IssueMgmtCmd: rSize=%08x", lines.name, lines.gap, response_.length);
    return status;
}

// Ask only once answer().isReject() is true: the reason is read here without checking that.
RM_STATUS RemoteRequest::remoteStatus() const
{
    switch (answer().get(ct::kReason)) {
    case ct::kReasonUnsupported:
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    case ct::kReasonVendorSpecific:
        return rejectStatus(answer().get(kRemoteStatus));
    default:
        return RM_STATUS_ERROR;
    }
}

uint32_t responseSizeFor(HBA_NAME host)
{
    return isOutOfBandHandle(host) ? ct::kOutOfBandResponseSize : kInBandResponseSize;
}

RM_STATUS rejectStatus(uint32_t reported)
{
    return reported == RM_STATUS_OK ? RM_STATUS_ERROR : reported;
}

size_t descriptorSize(std::string_view resourceName)
{
    // The name's offset, its bytes and one more: a name of 6 characters gives 32 + 6 + 1 = 39.
    return kDescriptorNameOffset + resourceName.size() + 1;
}

// The caller makes sure that the descriptor fits, as sendFile does by comparing its end with the
// frame size first.
void writeDescriptor(ct::Frame frame, size_t offset, std::string_view resourceName)
{
    frame.payload().u16At(offset + kDescriptorLengthOffset, static_cast<uint16_t>(descriptorSize(resourceName)));
    frame.payload().bytesAt(offset + kDescriptorNameOffset, bytesOf(resourceName));
}

} // namespace rized
