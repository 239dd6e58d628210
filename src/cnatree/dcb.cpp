// Reading both sides of LLDP, DCBX, PFC, priority groups and application TLVs, and writing the administrator side.
#include "cnatree/dcb.h"

#include "cnatree/properties.h"

namespace rized {
namespace {

constexpr SwitchWords kLowerCaseEnabled{"enabled", "disabled"};
constexpr std::string_view kGroup15Membership = "PG15PriorityMembership";

// The two sides of a feature.
struct Sides {
    TreeGroup administrator;
    TreeGroup operational;

    [[nodiscard]] RM_STATUS status() const { return administrator ? operational.status() : administrator.status(); }
};

TreeGroup dcbxGroup(QunaTag port, std::string_view name)
{
    return TreeGroup{port}.group("DCBX").group(name);
}

TreeGroup lldpGroup(QunaTag port)
{
    return TreeGroup{port}.group("LLDP").group("LocalConfiguration");
}

Sides MAL_GetTags_PFC(QunaTag port)
{
    const TreeGroup pfc = dcbxGroup(port, "PFC");
    return {pfc.group("AdministratorPFCSetting"), pfc.group("OperationalPFCSettings")};
}

Sides MAL_GetTags_PGSettings(QunaTag port)
{
    const TreeGroup groups = dcbxGroup(port, "PriorityGroups");
    return {groups.group("AdministratorPGSetting"), groups.group("OperationalPGSettings")};
}

TreeGroup administratorTlvs(QunaTag port)
{
    return dcbxGroup(port, "ApplicationTLVGroups").group("AdministratorTLVSetting");
}

void readFlags(const TreeGroup& side, MalAdministratorFlags& flags)
{
    MAL_GetBoolProperties(side,
                          {{"Advertise", flags.Advertise}, {"Enabled", flags.Enabled}, {"Willing", flags.Willing}});
}

void readFlags(const TreeGroup& side, MalOperationalFlags& flags)
{
    MAL_GetBoolProperties(
        side, {{"OperationalMode", flags.OperationalMode}, {"Error", flags.Error}, {"Synced", flags.Synced}});
}

RM_STATUS writeFlags(const TreeGroup& side, const MalAdministratorFlags& flags)
{
    const std::initializer_list<SwitchRow> rows = {
        {"Enabled", flags.Enabled, kYesNo},
        {"Advertise", flags.Advertise, kYesNo},
        {"Willing", flags.Willing, kYesNo},
    };
    return writeSwitches(side, rows);
}

template <typename Side>
RM_STATUS readPfc(const TreeGroup& group, Side& side)
{
    const RM_STATUS status = MAL_GetHexProperties(group, {{"PriorityBitMap", side.PriorityBitMap}});
    if (status == RM_STATUS_OK)
        readFlags(group, side);
    return status;
}

void readGroupCount(const TreeGroup& side, uint32_t& count, uint32_t whenUnreadable)
{
    if (MAL_GetIntProperties(side, {{"NumPGSupported", count}}) != RM_STATUS_OK)
        count = whenUnreadable;
    else if (count == 0)
        count = kMalPriorityGroups;
}

template <typename Side>
RM_STATUS readPriorityGroups(const TreeGroup& group, Side& side)
{
    readFlags(group, side);
    RM_STATUS status = RM_STATUS_OK;
    for (uint32_t index = 0; index < kMalPriorityGroups && status == RM_STATUS_OK; ++index) {
        status = TableReader{group.group("PG", index)}
                     .decimals({{"Bandwidth", side.PG[index].Bandwidth}})
                     .hex({{"PriorityMembership", side.PG[index].PriorityMembership}})
                     .status();
    }
    return status;
}

// Older adapters have no group 15.
bool hasGroup15(const TreeGroup& side)
{
    QunaTag property = 0;
    return side.findProperty(kGroup15Membership, property) == RM_STATUS_OK;
}

RM_STATUS readGroup15(const TreeGroup& side, uint32_t& membership)
{
    membership = 0;
    return hasGroup15(side) ? MAL_GetHexProperties(side, {{kGroup15Membership, membership}}) : RM_STATUS_OK;
}

// The action always takes both values, so one that is to be kept is read first.
RM_STATUS configurePriorityGroup(const TreeGroup& group, MalPriorityGroup settings)
{
    TableReader current{group};
    if (settings.PriorityMembership == kMalKeep) {
        settings.PriorityMembership = 0;
        current.hex({{"PriorityMembership", settings.PriorityMembership}});
    }
    if (settings.Bandwidth == kMalKeep)
        current.decimals({{"Bandwidth", settings.Bandwidth}});
    if (current.status() != RM_STATUS_OK)
        return current.status();
    return group.action("ConfigurePGSettings")
        .run({treeHex(settings.PriorityMembership), treeDecimal(settings.Bandwidth)});
}

template <typename Side>
RM_STATUS readAppTlvs(const TreeGroup& group, Side& side)
{
    if (!group)
        return group.status();
    readFlags(group, side);

    for (uint32_t index = 0; index < kMalMaxAppTlvs; ++index) {
        const TreeGroup tlv = group.group("ApplicationTLV", index);
        if (!tlv)
            break;
        MalAppTlv& entry = side.entries[index];
        const MalPropertyRows<uint32_t> rows = {
            {"ProtocolSelector", entry.ProtocolSelector},
            {"ProtocolID", entry.ProtocolID},
            {"PriorityBitMap", entry.PriorityBitMap},
            {"OUI", entry.OUI},
        };
        if (const RM_STATUS status = MAL_GetHexProperties(tlv, rows); status != RM_STATUS_OK)
            return status;
    }
    return RM_STATUS_OK;
}

constexpr auto kLldpSwitches = std::to_array<RecordField<MalLldpProperties, MalBool>>({
    {"PortDescriptionTLV", &MalLldpProperties::PortDescriptionTLV},
    {"RxState", &MalLldpProperties::RxState},
    {"SystemCapabilitiesTLV", &MalLldpProperties::SystemCapabilitiesTLV},
    {"SystemDescriptionTLV", &MalLldpProperties::SystemDescriptionTLV},
    {"SystemNameTLV", &MalLldpProperties::SystemNameTLV},
    {"TxState", &MalLldpProperties::TxState},
});

} // namespace

RM_STATUS MAL_GetLldpProperties(QunaTag port, MalLldpProperties& lldp)
{
    return TableReader{lldpGroup(port)}.switches(lldp, kLldpSwitches).status();
}

RM_STATUS MAL_SetLldpProperties(QunaTag port, const MalLldpProperties& lldp)
{
    return writeSwitches(lldpGroup(port), lldp, kLldpSwitches, kLowerCaseEnabled);
}

RM_STATUS MAL_GetDcbxPortVars(QunaTag port, MalDcbxPortVars& vars)
{
    const TreeGroup group = dcbxGroup(port, "DCBXPortVars");
    if (group) {
        MAL_GetIntProperties(group, {{"OperatingVersion", vars.OperatingVersion}, {"MaxVersion", vars.MaxVersion}});
        MAL_GetBoolProperties(group, {{"DCBXMode", vars.DCBXMode}, {"DCBXState", vars.DCBXState}});
    }
    return group.status();
}

RM_STATUS MAL_SetDcbxPortVars(QunaTag port, const MalDcbxPortVars& vars)
{
    const std::initializer_list<SwitchRow> rows = {
        {"DCBXMode", vars.DCBXMode, {"CEE", "CIN"}},
        {"DCBXState", vars.DCBXState, kLowerCaseEnabled},
    };
    return writeSwitches(dcbxGroup(port, "DCBXPortVars"), rows);
}

RM_STATUS MAL_GetPfcProperties(QunaTag port, MalPfcProperties& pfc)
{
    const Sides sides = MAL_GetTags_PFC(port);
    RM_STATUS status = sides.status();
    if (status == RM_STATUS_OK)
        status = readPfc(sides.administrator, pfc.administrator);
    return status != RM_STATUS_OK ? status : readPfc(sides.operational, pfc.operational);
}

RM_STATUS MAL_SetPfcProperties(QunaTag port, const MalPfcProperties& pfc)
{
    const Sides sides = MAL_GetTags_PFC(port);
    RM_STATUS status = sides.status();
    if (status == RM_STATUS_OK && pfc.administrator.PriorityBitMap != kMalKeep)
        status = sides.administrator.write("PriorityBitMap", treeHex(pfc.administrator.PriorityBitMap));
    return status != RM_STATUS_OK ? status : writeFlags(sides.administrator, pfc.administrator);
}

RM_STATUS MAL_GetPGProperties(QunaTag port, MalPGProperties& groups)
{
    const Sides sides = MAL_GetTags_PGSettings(port);
    if (sides.status() != RM_STATUS_OK)
        return sides.status();
    readGroupCount(sides.operational, groups.operational.NumPGSupported, 0);
    readGroupCount(sides.administrator, groups.administrator.NumPGSupported, kMalPriorityGroups);

    RM_STATUS status = readPriorityGroups(sides.administrator, groups.administrator);
    if (status == RM_STATUS_OK)
        status = readPriorityGroups(sides.operational, groups.operational);
    if (status != RM_STATUS_OK)
        return status;

    readGroup15(sides.operational, groups.operational.PG15PriorityMembership);
    return readGroup15(sides.administrator, groups.administrator.PG15PriorityMembership);
}

RM_STATUS MAL_SetPGProperties(QunaTag port, const MalPGProperties& groups)
{
    return writeFlags(dcbxGroup(port, "PriorityGroups").group("AdministratorPGSetting"), groups.administrator);
}

RM_STATUS MAL_SetPGPriorities(QunaTag port, const MalPGProperties& groups)
{
    const Sides sides = MAL_GetTags_PGSettings(port);
    const MalPGSettings& settings = groups.administrator;
    RM_STATUS status = sides.status();
    for (uint32_t index = 0; index < kMalPriorityGroups && status == RM_STATUS_OK; ++index)
        status = configurePriorityGroup(sides.administrator.group("PG", index), settings.PG[index]);

    if (status == RM_STATUS_OK && settings.PG15PriorityMembership != kMalKeep && hasGroup15(sides.administrator))
        status = sides.administrator.write(kGroup15Membership, treeHex(settings.PG15PriorityMembership));
    return status;
}

RM_STATUS MAL_SetPGBandwidths(QunaTag port, const MalPGProperties& groups)
{
    return MAL_SetPGPriorities(port, groups);
}

RM_STATUS MAL_GetAppTlvProperties(QunaTag port, MalAppTlvProperties& tlvs)
{
    const TreeGroup feature = dcbxGroup(port, "ApplicationTLVGroups");
    const RM_STATUS status = readAppTlvs(feature.group("AdministratorTLVSetting"), tlvs.administrator);
    return status != RM_STATUS_OK ? status : readAppTlvs(feature.group("OperationalTLVSettings"), tlvs.operational);
}

RM_STATUS MAL_SetAppTlvProperties(QunaTag port, const MalAppTlvProperties& tlvs)
{
    const std::initializer_list<SwitchRow> rows = {
        {"Advertise", tlvs.administrator.Advertise, kYesNo},
        {"Enabled", tlvs.administrator.Enabled, kYesNo},
        {"Willing", tlvs.administrator.Willing, kYesNo},
    };
    return writeSwitches(administratorTlvs(port), rows);
}

RM_STATUS MAL_AddAppTlv(QunaTag port, const MalAppTlv& entry)
{
    // The action takes decimal numbers, although the entries read back as hexadecimal.
    return administratorTlvs(port)
        .action("AddApplicationTLV")
        .run({treeDecimal(entry.ProtocolSelector), treeDecimal(entry.ProtocolID), treeDecimal(entry.PriorityBitMap),
              kOmitted});
}

RM_STATUS MAL_DelAppTlv(QunaTag port)
{
    // From the top down, since a deletion renumbers the entries above it. Those that do not exist just fail.
    const TreeAction action = administratorTlvs(port).action("DeleteApplicationTLV");
    for (uint32_t count = kMalMaxAppTlvs; count > 0; --count)
        action.run({treeDecimal(count - 1)});
    return action.status();
}

} // namespace rized
