// Binding entries in the big-endian order of the remote transport.
#include "base/text.h"
#include "frame/guarded.h"
#include "frame/log.h"

#include <rized/bindings.h>

namespace rized {
namespace {

void traceEntry(const char* side, const HBA_FCPBINDINGENTRY2& entry)
{
    if (!isTraced(Log::Error))
        return;
    trace(Log::Error,
          "\nSwapBindingData(%s): Type=%08x, pathID=%08x, targetID=%08x, lun=%08x,nodeState=%08x, d_id=%08x", side,
          entry.type, entry.ScsiId.ScsiBusNumber, entry.ScsiId.ScsiTargetNumber, entry.ScsiId.ScsiOSLun, entry.status,
          entry.FcpId.FcId);
    trace(Log::Error, "\nSwapBindingData(%s): wwpn=%s:", side,
          toHex(entry.FcpId.PortWWN.wwn, LetterCase::Lower, ":").c_str());
    trace(Log::Error, "\nSwapBindingData(%s): wwnn= %s:", side,
          toHex(entry.FcpId.NodeWWN.wwn, LetterCase::Lower, ":").c_str());
}

HBA_FCPBINDINGENTRY2 converted(HBA_FCPBINDINGENTRY2 entry)
{
    std::span{entry.ScsiId.OSDeviceName}.back() = '\0';
    std::span{entry.LUID.buffer}.back() = '\0';
    if (kHostIsBigEndian)
        return entry;

    for (uint32_t* number : {&entry.type, &entry.ScsiId.ScsiBusNumber, &entry.ScsiId.ScsiTargetNumber,
                             &entry.ScsiId.ScsiOSLun, &entry.FcpId.FcId, &entry.status})
        *number = byteSwap(*number);
    entry.FcpId.FcpLun = static_cast<HBA_UINT64>(byteSwap(static_cast<uint64_t>(entry.FcpId.FcpLun)));
    return entry;
}

} // namespace
} // namespace rized

using namespace rized;

uint32_t SwapBindingData(HBA_FCPBINDINGENTRY2* destination, const HBA_FCPBINDINGENTRY2* source, uint32_t length)
{
    if (anyNull({destination, source}))
        return RM_STATUS_ERROR_ARG;
    const uint32_t count = length / sizeof *source;
    trace(Log::Error, "\nSwapBindingData: nLength = %08x, NumEntries=%08x", length, count);
    for (uint32_t i = 0; i < count; ++i) {
        guardedVoid([&] { traceEntry("SOURCE", source[i]); });
        destination[i] = converted(source[i]);
        guardedVoid([&] { traceEntry("DEST", destination[i]); });
    }
    return 1;
}
