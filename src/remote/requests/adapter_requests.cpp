// The requests that act on one adapter of another host: the query and the two firmware downloads.
#include "frame/guarded.h"
#include "remote/requests/request.h"

#include <rized/remote.h>

namespace rized {
namespace {

constexpr size_t kPortNameOffset = 112;
constexpr size_t kHostNameOffset = 120;
constexpr size_t kArgumentsOffset = 128;
constexpr size_t kDiagNameLengthOffset = 132;
constexpr size_t kDiagNameOffset = 136;
constexpr ct::Field kResult{108};

constexpr uint32_t kQueryTimeoutSeconds = 2;
constexpr uint32_t kStartTimeoutSeconds = 5;
constexpr uint32_t kCompletionTimeoutSeconds = 30;

// The vendor codes of a rejected download.
enum DownloadReject : uint8_t {
    Rejected = 0x03,
    WrongResourceType = 0x08,
    MailboxBusy = 0x13,
    MailboxTimeout = 0x14,
    MailboxFailed = 0x15,
    StatusInPayload = 0x17,
    RebootRequired = 0x18,
};

class AdapterRequest : public RemoteRequest {
public:
    AdapterRequest(const ct::Target& target, ct::Command command, size_t size)
        : RemoteRequest{target, RM_CT_CLASS_MANAGEMENT, command, size, responseSizeFor(target.host)}
    {
        frame().payload().bytesAt(kPortNameOffset, target.port.bytes);
        frame().payload().bytesAt(kHostNameOffset, target.host.bytes);
    }
};

RM_STATUS queryAdapter(const ct::Target& target)
{
    trace(Log::Entry, "\n\nRRM_QueryHBA:");
    AdapterRequest request{target, ct::Command::QueryHba, kArgumentsOffset};
    const RM_STATUS status = request.send({"RRM_QueryHBA"}, kQueryTimeoutSeconds);
    if (status != RM_STATUS_OK)
        trace(Log::Always, "\nRRM_QueryHBA: IssueMgmtCmd status error: rmStatus=%08x", status);
    return status;
}

RM_STATUS statusOfDownloadReject(ct::Frame answer, bool reportsStatus)
{
    if (!answer.isVendorReject() || answer.get(ct::kExplanation) != 0)
        return RM_STATUS_ERROR;
    const uint32_t vendorCode = answer.get(ct::kVendorCode);
    if (reportsStatus)
        return vendorCode == StatusInPayload ? rejectStatus(answer.get(kResult)) : RM_STATUS_ERROR;

    switch (vendorCode) {
    case Rejected:
        return RM_STATUS_ERROR_DOWNLOAD_REJECTED;
    case WrongResourceType:
        return RM_STATUS_ERROR_RSC_TYPE;
    case MailboxBusy:
        return RM_STATUS_ERROR_MAILBOX_BUSY;
    case MailboxTimeout:
        return RM_STATUS_ERROR_MAILBOX_TIMEOUT;
    case MailboxFailed:
        return RM_STATUS_ERROR_MAILBOX_FAILED;
    case RebootRequired:
        return RM_STATUS_REBOOT_REQUIRED;
    default:
        return RM_STATUS_ERROR;
    }
}

RM_STATUS downloadFirmware(const ct::Target& target, const char* resourceName, uint32_t control)
{
    trace(Log::Entry, "\n\nRRM_DownloadFirmware: pResourceName=%s, Ccw=%08x", resourceName, control);
    if (descriptorSize(resourceName) > UINT16_MAX)
        return RM_STATUS_ERROR_ARG;

    AdapterRequest request{target, ct::Command::DownloadFirmware, kArgumentsOffset + descriptorSize(resourceName)};
    const ct::Frame frame = request.frame();
    frame.set(kControlWord, control);
    if ((control & CCW_LAST_FRAG) != 0)
        frame.set(ct::kOptions, frame.get(ct::kOptions) | ct::kOptionLastFragment);
    writeDescriptor(frame, kArgumentsOffset, resourceName);

    const bool reportsStatus = (control & CCW_REPORT_STATUS) != 0;
    const RM_STATUS status = request.send({"RRM_DownloadFirmware", Log::Firmware, Log::Firmware},
                                          reportsStatus ? kCompletionTimeoutSeconds : kStartTimeoutSeconds);
    if (status != RM_STATUS_OK) {
        trace(Log::Always, "\nRRM_DownloadFirmware:IssueMgmtCmd error: rmStatus=%08x\n", status);
        return status;
    }
    return request.answer().isReject() ? statusOfDownloadReject(request.answer(), reportsStatus) : RM_STATUS_OK;
}

void traceDiagReject(uint32_t reason, RM_STATUS status)
{
    if (reason == ct::kReasonUnsupported)
        trace(Log::Always, "\nRRM_DiagDownloadFirmware: reject error: unsupported command\n");
    else if (reason == ct::kReasonVendorSpecific)
        trace(Log::Always, "\nRRM_DiagDownloadFirmware: reject error: rmStatus=%08x\n", status);
    else
        trace(Log::Always, "\nRRM_DiagDownloadFirmware: reject error: unknown reason\n");
}

RM_STATUS diagDownloadFirmware(const ct::Target& target, const char* resourceName, uint32_t parameter, uint32_t& result)
{
    trace(Log::Entry, "\n\nRRM_DiagDownloadFirmware: pResourceName=%s", resourceName);
    const ByteView name = bytesOf(std::string_view{resourceName});
    if (name.size() > UINT16_MAX)
        return RM_STATUS_ERROR_ARG;

    AdapterRequest request{target, ct::Command::DiagDownloadFirmware, kDiagNameOffset + name.size() + kWordSize};
    ByteWriter payload = request.frame().payload();
    payload.u32At(kArgumentsOffset, parameter);
    payload.u32At(kDiagNameLengthOffset, static_cast<uint32_t>(name.size()));
    payload.bytesAt(kDiagNameOffset, name);

    const RM_STATUS status =
        request.send({"RRM_DiagDownloadFirmware", Log::Firmware, Log::Firmware}, kStartTimeoutSeconds);
    if (status != RM_STATUS_OK) {
        trace(Log::Always, "\nRRM_DiagDownloadFirmware:IssueMgmtCmd error: rmStatus=%08x\n", status);
        return status;
    }
    if (request.answer().isReject()) {
        traceDiagReject(request.answer().get(ct::kReason), request.remoteStatus());
        return request.remoteStatus();
    }
    result = request.answer().get(kResult);
    return RM_STATUS_OK;
}

} // namespace
} // namespace rized

using namespace rized;

RM_STATUS RRM_QueryHBA(HBA_NAME host, HBA_NAME targetPort)
{
    return guarded([&] { return queryAdapter({host, targetPort}); });
}

RM_STATUS RRM_DownloadFirmware(HBA_NAME host, HBA_NAME targetPort, const char* resourceName, uint32_t control)
{
    if (resourceName == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] { return downloadFirmware({host, targetPort}, resourceName, control); });
}

RM_STATUS RRM_DiagDownloadFirmware(HBA_NAME host, HBA_NAME targetPort, const char* resourceName, uint32_t parameter,
                                   uint32_t* result)
{
    if (anyNull({resourceName, result}))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] { return diagDownloadFirmware({host, targetPort}, resourceName, parameter, *result); });
}
