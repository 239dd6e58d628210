// The entry points for the target mapping, SCSI commands and LUN masking.
#include <rized/luns.h>

#include "api/frames.h"
#include "queries/hba_records.h"
#include "queries/luns/masking.h"
#include "queries/luns/scsi.h"
#include "queries/work_list.h"

using namespace rized;

namespace {

ByteSpan roomAt(void* address, uint32_t size)
{
    return address == nullptr ? ByteSpan{} : ByteSpan{static_cast<uint8_t*>(address), size};
}

ScsiBuffers buffersAt(void* response, uint32_t responseSize, void* sense, uint32_t senseSize)
{
    return {roomAt(response, responseSize), roomAt(sense, senseSize)};
}

RM_STATUS readTargetMapping(const OpenAdapter& adapter, HBA_FCPTARGETMAPPING& mapping)
{
    WorkList<HBA_FCPTARGETMAPPING> work{mapping.NumberOfEntries};
    const HBA_STATUS status = HBA_GetFcpTargetMapping(adapter.handle(), work.get());
    if (status == HBA_STATUS_ERROR_MORE_DATA)
        mapping.NumberOfEntries = work.count();
    if (status != HBA_STATUS_OK)
        return status;

    mapping.NumberOfEntries = work.entries().size();
    for (size_t i = 0; i < work.entries().size(); ++i)
        copyAddresses(entriesOf(mapping)[i], work.entries()[i]);
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS LRM_GetFcpTargetMapping(HBA_NAME port, HBA_FCPTARGETMAPPING* mapping)
{
    return onPort(port, {.refuseTargetMode = true, .required = {mapping}, .capability = RM_FEATURE_TARGET_MAP},
                  [&](const OpenAdapter& adapter) { return readTargetMapping(adapter, *mapping); });
}

RM_STATUS LRM_ScsiInquiry(HBA_NAME port, HBA_NAME target, uint64_t lun, void* response, uint32_t responseSize,
                          void* sense, uint32_t senseSize)
{
    const ScsiBuffers buffers = buffersAt(response, responseSize, sense, senseSize);
    return guarded([&] { return GetScsiInquiry({port, target, lun}, buffers); });
}

RM_STATUS LRM_ScsiReadCapacity(HBA_NAME port, HBA_NAME target, uint64_t lun, void* response, uint32_t responseSize,
                               void* sense, uint32_t senseSize)
{
    const ScsiBuffers buffers = buffersAt(response, responseSize, sense, senseSize);
    return guarded([&] { return GetScsiReadCapacity({port, target, lun}, buffers); });
}

RM_STATUS LRM_ScsiReportLUNs(HBA_NAME port, HBA_NAME target, void* response, uint32_t responseSize, void* sense,
                             uint32_t senseSize)
{
    const ScsiBuffers buffers = buffersAt(response, responseSize, sense, senseSize);
    return guarded([&] { return GetScsiReportLUNs(port, target, buffers); });
}

RM_STATUS LRM_VpScsiInquiry(HBA_NAME port, HBA_NAME target, HBA_NAME virtualPort, uint64_t lun, void* response,
                            uint32_t responseSize, void* sense, uint32_t senseSize)
{
    const ScsiBuffers buffers = buffersAt(response, responseSize, sense, senseSize);
    return guarded([&] { return GetVpScsiInquiry(virtualPort, {port, target, lun}, buffers); });
}

RM_STATUS LRM_VpScsiReadCapacity(HBA_NAME port, HBA_NAME target, HBA_NAME virtualPort, uint64_t lun, void* response,
                                 uint32_t responseSize, void* sense, uint32_t senseSize)
{
    const ScsiBuffers buffers = buffersAt(response, responseSize, sense, senseSize);
    return guarded([&] { return GetVpScsiReadCapacity(virtualPort, {port, target, lun}, buffers); });
}

RM_STATUS LRM_VpScsiReportLUNs(HBA_NAME port, HBA_NAME target, HBA_NAME virtualPort, void* response,
                               uint32_t responseSize, void* sense, uint32_t senseSize)
{
    const ScsiBuffers buffers = buffersAt(response, responseSize, sense, senseSize);
    return guarded([&] { return GetVpScsiReportLUNs(virtualPort, port, target, buffers); });
}

RM_STATUS LRM_GetCurrentLUNs(HBA_NAME port, void* /*list*/, uint32_t* /*size*/)
{
    return onPort(port, {}, [](const OpenAdapter&) { return RM_STATUS_ERROR; });
}

RM_STATUS LRM_GetLunList(HBA_NAME port, HBA_NAME /*target*/, uint32_t /*room*/, void* /*list*/)
{
    return refuseLunMasking(port);
}

RM_STATUS LRM_SetLunMask(HBA_NAME port, HBA_NAME /*target*/, uint32_t /*lunLow*/, uint32_t /*lunHigh*/,
                         uint32_t /*count*/, uint32_t /*mask*/)
{
    return refuseLunMasking(port);
}

RM_STATUS LRM_GetLunUnMaskByHba(HBA_NAME port, uint32_t /*room*/, void* /*list*/)
{
    return refuseLunMasking(port);
}

RM_STATUS LRM_GetLunUnMaskByTarget(HBA_NAME port, HBA_NAME /*target*/, uint32_t /*room*/, void* /*list*/)
{
    return refuseLunMasking(port);
}

RM_STATUS LRM_RescanLuns(HBA_NAME port, HBA_NAME /*target*/)
{
    return refuseLunMasking(port);
}
