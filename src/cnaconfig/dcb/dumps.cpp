// Each record's fields as "name = value" items, with the status of the read or write that produced it.
#include "cnaconfig/dcb/dumps.h"

#include "frame/log.h"

namespace rized {
namespace {

struct Item {
    const char* name;
    uint32_t value;
};

void printHead(const char* label, RM_STATUS status)
{
    traceLine(Log::Error, "***%s***", label);
    traceLine(Log::Error, "Status=%d", status);
}

void printItems(const char* equals, std::initializer_list<Item> items)
{
    for (const Item& item : items)
        traceLine(Log::Error, "%s%s%d", item.name, equals, item.value);
}

void printFlags(const MalAdministratorFlags& flags)
{
    traceLine(Log::Error, "Admin\n=====");
    printItems(" = ", {{"Advertise", flags.Advertise}, {"Enabled", flags.Enabled}, {"Willing", flags.Willing}});
}

// The operational side has no Advertise and no Willing; the dumps show them as 0.
void printFlags(const MalOperationalFlags& flags)
{
    traceLine(Log::Error, "Operational\n===========");
    printItems(" = ", {{"Advertise", 0},
                       {"Enabled", flags.OperationalMode},
                       {"Willing", 0},
                       {"Error", flags.Error},
                       {"Synced", flags.Synced}});
}

void printGroups(const MalPGSettings& settings)
{
    for (size_t index = 0; index < settings.PG.size(); ++index) {
        traceLine(Log::Error, "PG %zu\n=====", index);
        printItems(" = ", {{"Bandwidth", settings.PG[index].Bandwidth}, {"PG ID", 0}});
        traceLine(Log::Error, "PriorityMembership = 0x%X", settings.PG[index].PriorityMembership);
    }
}

void printFirstEntry(const MalAppTlvSettings& settings)
{
    const MalAppTlv& entry = settings.entries.front();
    traceLine(Log::Error, "Entry 0\n========\nOUI = %d", entry.OUI);
    traceLine(Log::Error, "PriorityBitMap = 0x%X", entry.PriorityBitMap);
    printItems(" = ", {{"ProtocolID", entry.ProtocolID}, {"ProtocolSelector", entry.ProtocolSelector}});
}

} // namespace

void printMALLLDP(const char* label, RM_STATUS status, const MalLldpProperties& lldp)
{
    printHead(label, status);
    printItems("=", {{"TxState", lldp.TxState},
                     {"RxState", lldp.RxState},
                     {"PortDescriptionTLV", lldp.PortDescriptionTLV},
                     {"SystemCapabilitiesTLV", lldp.SystemCapabilitiesTLV},
                     {"SystemDescriptionTLV", lldp.SystemDescriptionTLV},
                     {"SystemNameTLV", lldp.SystemNameTLV}});
}

void printMALDCBX(const char* label, RM_STATUS status, const MalDcbxPortVars& vars)
{
    printHead(label, status);
    printItems("=", {{"DCBXMode", vars.DCBXMode},
                     {"DCBXState", vars.DCBXState},
                     {"MaxVersion", vars.MaxVersion},
                     {"OperatingVersion", vars.OperatingVersion}});
}

void printMALPFC(const char* label, RM_STATUS status, const MalPfcProperties& pfc)
{
    printHead(label, status);
    traceLine(Log::Error, "Admin\n=====");
    printItems("=", {{"Advertise", pfc.administrator.Advertise}, {"Enabled", pfc.administrator.Enabled}});
    traceLine(Log::Error, "PriorityBitMap=0x%X", pfc.administrator.PriorityBitMap);
    printItems("=", {{"Willing", pfc.administrator.Willing}});

    traceLine(Log::Error, "Operational\n===========");
    printItems("=", {{"Advertise", 0}, {"Enabled", pfc.operational.OperationalMode}});
    traceLine(Log::Error, "PriorityBitMap=0x%X", pfc.operational.PriorityBitMap);
    printItems("=", {{"Willing", 0}, {"Error", pfc.operational.Error}, {"Synced", pfc.operational.Synced}});
}

void printMALSetProp(const char* label, RM_STATUS status, const MalPGProperties& groups)
{
    printHead(label, status);
    printFlags(groups.administrator);
    printGroups(groups.administrator);
}

void printMALGetProp(const char* label, RM_STATUS status, const MalPGProperties& groups)
{
    printMALSetProp(label, status, groups);
    printFlags(groups.operational);
    printGroups(groups.operational);
}

void printMALTLVProp(const char* label, RM_STATUS status, const MalAppTlvProperties& tlvs)
{
    printHead(label, status);
    printFlags(tlvs.administrator);
    printFirstEntry(tlvs.administrator);
    printFlags(tlvs.operational);
    printFirstEntry(tlvs.operational);
}

} // namespace rized
