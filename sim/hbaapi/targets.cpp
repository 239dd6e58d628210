// The target mapping, SCSI commands and the common-transport pass-through.
#include "hbaapi/plug_in.h"

#include "model/fabric.h"
#include "model/scsi.h"

namespace sim::hba {
namespace {

struct Room {
    void* data;
    HBA_UINT32 size;

    void fill(const Bytes& bytes) const
    {
        std::copy_n(bytes.begin(), std::min<size_t>(size, bytes.size()), static_cast<uint8_t*>(data));
    }
};

std::vector<HBA_FCPSCSIENTRY> mappedLuns(uint32_t number)
{
    std::vector<HBA_FCPSCSIENTRY> entries;
    HBA_UINT32 targetNumber = 0;
    for (const Json& port : discoveredPorts(number)) {
        if (!port.contains("luns"))
            continue;
        for (const Json& lun : port.at("luns")) {
            HBA_FCPSCSIENTRY& entry = entries.emplace_back();
            putText(entry.ScsiId.OSDeviceName, lun.value("device", ""));
            entry.ScsiId.ScsiTargetNumber = targetNumber;
            entry.ScsiId.ScsiOSLun = lun.at("number");
            entry.FcpId.FcId = static_cast<HBA_UINT32>(numberOf(port.at("fcId")));
            entry.FcpId.NodeWWN = wwnOf(port.at("wwnn"));
            entry.FcpId.PortWWN = wwnOf(port.at("wwpn"));
            entry.FcpId.FcpLun = static_cast<HBA_UINT64>(lunValue(lun.at("number")));
        }
        ++targetNumber;
    }
    return entries;
}

HBA_STATUS getFcpTargetMapping(HBA_HANDLE handle, HBA_FCPTARGETMAPPING* mapping)
{
    return onAdapter("HBA_GetFcpTargetMapping", handle, {},
                     [&](uint32_t number) { return fillList(*mapping, mappedLuns(number)); });
}

HBA_STATUS sendScsiCommand(const char* name, HBA_HANDLE handle, HBA_WWN wwpn, HBA_UINT64 lun, uint8_t operation,
                           Room response, Room sense)
{
    const uint32_t lunId = lunNumber(static_cast<uint64_t>(lun));
    return onAdapter(name, handle, {{"wwpn", toHex(wwpn.wwn)}, {"lun", lunId}}, [&](uint32_t number) -> HBA_STATUS {
        const auto target = findDiscoveredPort(number, "wwpn", wwpn.wwn);
        if (!target)
            return HBA_STATUS_ERROR_ILLEGAL_WWN;
        if (!target->contains("luns"))
            return HBA_STATUS_ERROR_NOT_A_TARGET;

        const ScsiAnswer answer = runScsiCommand(*target, lunId, operation);
        response.fill(answer.data);
        sense.fill(answer.sense);
        return answer.sense.empty() ? HBA_STATUS_OK : HBA_STATUS_SCSI_CHECK_CONDITION;
    });
}

HBA_STATUS sendInquiry(HBA_HANDLE handle, HBA_WWN wwpn, HBA_UINT64 lun, HBA_UINT8 vitalData, HBA_UINT32 page,
                       void* response, HBA_UINT32 responseSize, void* sense, HBA_UINT32 senseSize)
{
    if (vitalData != 0 || page != 0)
        return HBA_STATUS_ERROR_NOT_SUPPORTED;
    return sendScsiCommand("HBA_SendScsiInquiry", handle, wwpn, lun, kInquiry, {response, responseSize},
                           {sense, senseSize});
}

HBA_STATUS sendReadCapacity(HBA_HANDLE handle, HBA_WWN wwpn, HBA_UINT64 lun, void* response, HBA_UINT32 responseSize,
                            void* sense, HBA_UINT32 senseSize)
{
    return sendScsiCommand("HBA_SendReadCapacity", handle, wwpn, lun, kReadCapacity10, {response, responseSize},
                           {sense, senseSize});
}

HBA_STATUS sendReportLuns(HBA_HANDLE handle, HBA_WWN wwpn, void* response, HBA_UINT32 responseSize, void* sense,
                          HBA_UINT32 senseSize)
{
    return sendScsiCommand("HBA_SendReportLUNs", handle, wwpn, 0, kReportLuns, {response, responseSize},
                           {sense, senseSize});
}

HBA_STATUS sendCtPassThru(HBA_HANDLE handle, void* data, HBA_UINT32 size, void* response, HBA_UINT32 responseSize)
{
    const std::span request{static_cast<const uint8_t*>(data), size};
    return onAdapter("HBA_SendCTPassThru", handle, {{"request", toHex(request)}}, [&](uint32_t number) -> HBA_STATUS {
        if (fabricOf(number) == nullptr)
            return HBA_STATUS_ERROR;
        Room{response, responseSize}.fill(askNameServer(number, request));
        return HBA_STATUS_OK;
    });
}

} // namespace

void addTargetCalls(HBA_ENTRYPOINTSV2& calls)
{
    calls.GetFcpTargetMappingHandler = getFcpTargetMapping;
    calls.ScsiInquiryHandler = sendInquiry;
    calls.ReadCapacityHandler = sendReadCapacity;
    calls.ReportLUNsHandler = sendReportLuns;
    calls.SendCTPassThruHandler = sendCtPassThru;
}

} // namespace sim::hba
