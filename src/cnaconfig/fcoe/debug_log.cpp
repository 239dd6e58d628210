// One line for each field of an FCoE record.
#include "cnaconfig/fcoe/debug_log.h"

#include "base/text.h"
#include "frame/log.h"

namespace rized {
namespace {

void logBytes(const char* label, ByteView bytes, std::string_view separator = {})
{
    traceLine(Log::Error, "%s%s", label, toHex(bytes, LetterCase::Upper, separator).c_str());
}

} // namespace

void logRecord(const char* title, uint32_t status, const NqdFipParams& params)
{
    traceLine(Log::Error, "***%s***", title);
    traceLine(Log::Error, "Status=%d", status);
    traceLine(Log::Error, "version=%d", params.version);
    logBytes("FCMap=", params.FCMap);
    traceLine(Log::Error, "VLanValid=%d", params.VLanValid);
    traceLine(Log::Error, "VLanId=%d\n****", params.VLanId);
}

void logRecord(const char* title, uint32_t status, const NqdConnectList& list)
{
    traceLine(Log::Error, "\n***%s***", title);
    traceLine(Log::Error, "Status=%d", status);
    traceLine(Log::Error, "version=%d", list.version);
    traceLine(Log::Error, "numberOfEntries=%d", list.numberOfEntries);
    traceLine(Log::Error, "maxNumOfEntries=%d", list.maxNumOfEntries);
    traceLine(Log::Error, "*Entry:0*");
    traceLine(Log::Error, "flags=%d", list.flags);
    traceLine(Log::Error, "vlan_id=%d", list.vlan_id);
    logBytes("fabric_name=", list.fabric_name);
    logBytes("switch_name=", list.switch_name);
}

void logRecord(const char* title, uint32_t status, const ForwarderBuffer& forwarders)
{
    if (!isTraced(Log::Error))
        return;

    const NqdForwarderList head = forwarders.head();
    traceLine(Log::Error, "\n***%s***", title);
    traceLine(Log::Error, "Status=%d", status);
    traceLine(Log::Error, "No Of Entries = %d", head.count);
    traceLine(Log::Error, "Version = %d", head.Version);
    for (size_t index = 0; index < forwarders.size(); ++index) {
        const NqdForwarder forwarder = forwarders[index];
        traceLine(Log::Error, "#Entry No %zu", index);
        logBytes("fabric_name=", forwarder.fabric_name, ":");
        logBytes("switch_name=", forwarder.switch_name);
        logBytes("FCMap = ", forwarder.FCMap);
        traceLine(Log::Error, "LKA_Period = %u", forwarder.LKA_Period);
        logBytes("Mac = ", forwarder.Mac);
        traceLine(Log::Error, "Priority = %u", forwarder.Priority);
        traceLine(Log::Error, "State = %d", forwarder.State);
    }
    traceLine(Log::Error, "ActiveFCFs=%d", head.ActiveFCFs);
}

} // namespace rized
