// The console's reports on a port's DCB settings.
#include "base/text.h"
#include "cnatree/console/handlers.h"
#include "cnatree/console/layout.h"
#include "cnatree/dcb.h"
#include "frame/log.h"

namespace rized {
namespace {

ReportFields flagFields(const MalAdministratorFlags& flags)
{
    return {{"Willing*", flags.Willing}, {"Advertise*", flags.Advertise}, {"Enabled*", flags.Enabled}};
}

ReportFields flagFields(const MalOperationalFlags& flags)
{
    return {{"Synced", flags.Synced}, {"Error", flags.Error}, {"OpMode", flags.OperationalMode}};
}

template <typename Side>
void printPfc(std::string_view title, const Side& side, std::string_view bitMapName)
{
    ReportFields fields = flagFields(side);
    fields.emplace_back(bitMapName, formatText("0x%02x", side.PriorityBitMap));
    printSection(title, fields);
}

void printPriorityGroups(const ConsoleArguments& arguments, const MalPGSettings& side, const char* mark)
{
    for (size_t index = 0; index < side.PG.size(); ++index) {
        if (arguments.selects(index))
            rm_printf("  PG %zu: PriorityMembership%s = 0x%02x, Bandwidth%s = %d\n", index, mark,
                      side.PG[index].PriorityMembership, mark, side.PG[index].Bandwidth);
    }
}

void printAppTlvs(const ConsoleArguments& arguments, std::string_view title, const MalAppTlvSettings& side)
{
    printSection(title);
    for (size_t index = 0; index < side.entries.size(); ++index) {
        const MalAppTlv& entry = side.entries[index];
        const ReportFields fields{
            {"ProtocolSelector", treeHex(entry.ProtocolSelector)},
            {"ProtocolID", treeHex(entry.ProtocolID)},
            {"PriorityBitMap", treeHex(entry.PriorityBitMap)},
            {"OUI", treeHex(entry.OUI)},
        };
        if (arguments.selects(index))
            printBlock(2, formatText("Entry %zu", index), fields);
    }
}

} // namespace

RM_STATUS MALTST_GetLldpProp(const ConsoleArguments& arguments)
{
    MalLldpProperties lldp;
    if (const RM_STATUS status = MAL_GetLldpProperties(arguments.tag(), lldp); status != RM_STATUS_OK)
        return status;

    const ReportFields fields{
        {"PortDescriptionTLV*", lldp.PortDescriptionTLV},
        {"RxState*", lldp.RxState},
        {"SystemCapabilitiesTLV*", lldp.SystemCapabilitiesTLV},
        {"SystemDescriptionTLV*", lldp.SystemDescriptionTLV},
        {"SystemNameTLV*", lldp.SystemNameTLV},
        {"TxState*", lldp.TxState},
    };
    printHeading("LLDP Properties", fields);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetDcbxProp(const ConsoleArguments& arguments)
{
    MalDcbxPortVars vars;
    if (const RM_STATUS status = MAL_GetDcbxPortVars(arguments.tag(), vars); status != RM_STATUS_OK)
        return status;

    const ReportFields fields{
        {"DCBXMode*", vars.DCBXMode},
        {"DCBXState*", vars.DCBXState},
        {"MaxVersion", vars.MaxVersion},
        {"OperatingVersion", vars.OperatingVersion},
    };
    printHeading("DCBX PortVars", fields);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetPfcProp(const ConsoleArguments& arguments)
{
    MalPfcProperties pfc;
    if (const RM_STATUS status = MAL_GetPfcProperties(arguments.tag(), pfc); status != RM_STATUS_OK)
        return status;

    printHeading("PFC Properties");
    printPfc("Administrator", pfc.administrator, "PriorityBitMap*");
    printPfc("Operational", pfc.operational, "PriorityBitMap");
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetPGProp(const ConsoleArguments& arguments)
{
    MalPGProperties groups;
    if (const RM_STATUS status = MAL_GetPGProperties(arguments.tag(), groups); status != RM_STATUS_OK)
        return status;

    printHeading("PG Properties");
    printSection("Administrator", flagFields(groups.administrator));
    printPriorityGroups(arguments, groups.administrator, "*");
    printSection("Operational", flagFields(groups.operational));
    printPriorityGroups(arguments, groups.operational, "");
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetAppTlvControlBits(const ConsoleArguments& arguments)
{
    MalAppTlvProperties tlvs;
    if (const RM_STATUS status = MAL_GetAppTlvProperties(arguments.tag(), tlvs); status != RM_STATUS_OK)
        return status;

    const ReportFields administrator{
        {"Advertise*", tlvs.administrator.Advertise},
        {"Enabled*", tlvs.administrator.Enabled},
        {"Willing*", tlvs.administrator.Willing},
    };
    const ReportFields operational{
        {"Enabled", tlvs.operational.OperationalMode},
        {"Error", tlvs.operational.Error},
        {"Synced", tlvs.operational.Synced},
    };
    printHeading("Application TLV Control Bits");
    printSection("Administrator", administrator);
    printSection("Operational", operational);
    return RM_STATUS_OK;
}

RM_STATUS MALTST_GetAppTlv(const ConsoleArguments& arguments)
{
    MalAppTlvProperties tlvs;
    if (const RM_STATUS status = MAL_GetAppTlvProperties(arguments.tag(), tlvs); status != RM_STATUS_OK)
        return status;

    printHeading("Application TLV Entries");
    printAppTlvs(arguments, "Administrator", tlvs.administrator);
    printAppTlvs(arguments, "Operational", tlvs.operational);
    return RM_STATUS_OK;
}

} // namespace rized
