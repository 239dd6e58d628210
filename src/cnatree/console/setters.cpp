// The console commands that change one setting. Each hands its setter a record that keeps all the others.
#include "base/text.h"
#include "cnatree/channels.h"
#include "cnatree/console/handlers.h"
#include "cnatree/dcb.h"
#include "cnatree/iscsi/function.h"
#include "cnatree/iscsi/initiator.h"
#include "cnatree/iscsi/targets.h"
#include "cnatree/iscsi/tcp_ip.h"
#include "cnatree/nic.h"
#include "cnatree/port.h"

#include <algorithm>
#include <variant>

namespace rized {
namespace {

struct Settable {
    std::string_view name;
    std::variant<uint32_t*, std::string*, MalIPv4Bytes*, MalMacBytes*> field;
};

// Converts the third argument into a field of any type.
struct Assign {
    const ConsoleArguments& arguments;

    bool operator()(uint32_t* field) const
    {
        *field = arguments.decimal(3);
        return true;
    }
    bool operator()(std::string* field) const
    {
        *field = arguments.text(3);
        return true;
    }
    bool operator()(MalIPv4Bytes* field) const { return MAL_StrToIpAddress(*field, arguments.text(3)) == RM_STATUS_OK; }
    bool operator()(MalMacBytes* field) const { return arguments.optionalAddress(3, *field); }
};

// Stores the value in the field of `record` that the second argument names, then applies the record.
template <typename Record, typename Setter>
RM_STATUS setNamed(const ConsoleArguments& arguments, Setter apply, const Record& record,
                   std::initializer_list<Settable> fields)
{
    const auto* named = std::ranges::find_if(
        fields, [&](const Settable& field) { return equalsIgnoringCase(field.name, arguments.text(2)); });
    if (named == fields.end())
        return RM_STATUS_ERROR_BAD_PARAMETER_NAME;
    return std::visit(Assign{arguments}, named->field) ? apply(arguments.tag(), record)
                                                       : RM_STATUS_ERROR_PARAMETER_VALUE;
}

RM_STATUS setLoginOption(const ConsoleArguments& arguments, RM_STATUS (*apply)(QunaTag, const MalLoginOptions&))
{
    MalLoginOptions options;
    const std::initializer_list<Settable> fields = {
        {"DataDigest", &options.DataDigest},
        {"HeaderDigest", &options.HeaderDigest},
        {"ImmediateData", &options.ImmediateData},
        {"InitialR2T", &options.InitialR2T},
    };
    return setNamed(arguments, apply, options, fields);
}

enum class ChapList { MayBeShort, Complete };

// The second argument is the method, and the third a list of the two names and secrets.
RM_STATUS setAuthentication(const ConsoleArguments& arguments, RM_STATUS (*apply)(QunaTag, const MalAuthentication&),
                            ChapList kind)
{
    const std::string method = arguments.text(2);
    if (equalsIgnoringCase(method, "None"))
        return apply(arguments.tag(), {method});

    const std::string list = arguments.text(3);
    const auto given = splitFields(list, ',');
    std::vector<std::string> items(given.begin(), given.end());
    items.resize(4);
    if (kind == ChapList::Complete && std::ranges::count(items, std::string{}) > 0)
        return RM_STATUS_ERROR_ARG;
    return apply(arguments.tag(), {method, items[0], items[1], items[2], items[3]});
}

template <typename Feature>
Feature keepingFlags()
{
    Feature feature;
    static_cast<MalAdministratorFlags&>(feature.administrator) = {kMalKeep, kMalKeep, kMalKeep};
    return feature;
}

template <typename Feature>
RM_STATUS setDcbFlag(const ConsoleArguments& arguments, RM_STATUS (*apply)(QunaTag, const Feature&))
{
    auto feature = keepingFlags<Feature>();
    const std::initializer_list<Settable> fields = {
        {"Advertise", &feature.administrator.Advertise},
        {"Enabled", &feature.administrator.Enabled},
        {"Willing", &feature.administrator.Willing},
    };
    return setNamed(arguments, apply, feature, fields);
}

// The second argument is the number of the group.
RM_STATUS setPriorityGroup(const ConsoleArguments& arguments, uint32_t MalPriorityGroup::*field)
{
    if (arguments.number(2) >= kMalPriorityGroups)
        return RM_STATUS_ERROR_ILLEGAL_INDEX;
    MalPGProperties groups;
    groups.administrator.PG.fill({kMalKeep, kMalKeep});
    groups.administrator.PG15PriorityMembership = kMalKeep;
    groups.administrator.PG[arguments.number(2)].*field = arguments.decimal(3);
    return MAL_SetPGPriorities(arguments.tag(), groups);
}

} // namespace

RM_STATUS MALTST_SetPortPhyProp(const ConsoleArguments& arguments)
{
    MalPortPhysicalSettings settings;
    return setNamed(arguments, MAL_SetPortPhysicalProperties, settings,
                    {{"PortState", &settings.PortState}, {"BeaconState", &settings.Beacon}});
}

RM_STATUS MALTST_SetiSCSIPhyProp(const ConsoleArguments& arguments)
{
    MalBool enable = kMalKeep;
    return setNamed(arguments, MAL_SetiSCSIPhysicalProperties, enable, {{"iSCSIBIOSEnable", &enable}});
}

RM_STATUS MALTST_SetNicPhyProp(const ConsoleArguments& arguments)
{
    MalNicPhysicalSettings settings;
    return setNamed(arguments, MAL_SetNicPhysicalProperties, settings, {{"MacAddress", &settings.MacAddress}});
}

RM_STATUS MALTST_SetTcpIpConfig(const ConsoleArguments& arguments)
{
    MalTcpIpConfig config{.VLANEnabled = kMalKeep, .VLANId = kMalKeep, .Priority = kMalKeep, .DHCPEnabled = kMalKeep};
    config.DefaultGateway.fill(0xFF);
    const std::initializer_list<Settable> fields = {
        {"DHCPEnabled", &config.DHCPEnabled},
        {"Priority", &config.Priority},
        {"VLANEnabled", &config.VLANEnabled},
        {"VLANId", &config.VLANId},
        {"DefaultGateway", &config.DefaultGateway},
        {"InitiatorIPAddress", &config.InitiatorIPAddress},
        {"InitiatorSubnetMask", &config.InitiatorSubnetMask},
    };
    return setNamed(arguments, MAL_SetTcpIpConfig, config, fields);
}

RM_STATUS MALTST_SetiSCSILogProp(const ConsoleArguments& arguments)
{
    if (isAnyOf(arguments.text(2), {"MaxBytesPerSecond", "MaxIosPerSecond"}))
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    // The setter always writes the alias, so a new name has to bring the current alias along.
    MalInitiatoriSCSIName name;
    if (equalsIgnoringCase(arguments.text(2), "InitiatoriSCSIName")) {
        if (const RM_STATUS status = MAL_GetGroup_InitiatoriSCSIName(arguments.tag(), name); status != RM_STATUS_OK)
            return status;
    }
    return setNamed(arguments, MAL_SetiSCSILogicalProperties, name,
                    {{"InitiatorAlias", &name.InitiatorAlias}, {"InitiatoriSCSIName", &name.InitiatoriSCSIName}});
}

RM_STATUS MALTST_SetiSCSILoginOpt(const ConsoleArguments& arguments)
{
    return setLoginOption(arguments, MAL_SetiSCSILoginOptions);
}

RM_STATUS MALTST_SetiSCSIAuthOpt(const ConsoleArguments& arguments)
{
    return setAuthentication(arguments, MAL_SetiSCSIAuthOptions, ChapList::MayBeShort);
}

RM_STATUS MALTST_SetSTPLoginOpt(const ConsoleArguments& arguments)
{
    return setLoginOption(arguments, MAL_SetSendTargetPortalLoginOptions);
}

RM_STATUS MALTST_SetSTPAuthOpt(const ConsoleArguments& arguments)
{
    return setAuthentication(arguments, MAL_SetSendTargetPortalAuthOptions, ChapList::Complete);
}

RM_STATUS MALTST_SetTargetLoginOpt(const ConsoleArguments& arguments)
{
    return setLoginOption(arguments, MAL_SetTargetLoginOptions);
}

RM_STATUS MALTST_SetTargetAuthOpt(const ConsoleArguments& arguments)
{
    return setAuthentication(arguments, MAL_SetTargetAuthOptions, ChapList::Complete);
}

RM_STATUS MALTST_SetTargetProp(const ConsoleArguments& arguments)
{
    uint32_t eto = 0;
    return setNamed(arguments, MAL_SetTargetProperties, eto, {{"ETO", &eto}});
}

RM_STATUS MALTST_SetLldpProp(const ConsoleArguments& arguments)
{
    MalLldpProperties lldp{kMalKeep, kMalKeep, kMalKeep, kMalKeep, kMalKeep, kMalKeep};
    const std::initializer_list<Settable> fields = {
        {"PortDescriptionTLV", &lldp.PortDescriptionTLV},
        {"RxState", &lldp.RxState},
        {"SystemCapabilitiesTLV", &lldp.SystemCapabilitiesTLV},
        {"SystemDescriptionTLV", &lldp.SystemDescriptionTLV},
        {"SystemNameTLV", &lldp.SystemNameTLV},
        {"TxState", &lldp.TxState},
    };
    return setNamed(arguments, MAL_SetLldpProperties, lldp, fields);
}

RM_STATUS MALTST_SetDcbxProp(const ConsoleArguments& arguments)
{
    MalDcbxPortVars vars{.DCBXMode = kMalKeep, .DCBXState = kMalKeep};
    return setNamed(arguments, MAL_SetDcbxPortVars, vars,
                    {{"DCBXState", &vars.DCBXState}, {"DCBXMode", &vars.DCBXMode}});
}

RM_STATUS MALTST_SetPfcProp(const ConsoleArguments& arguments)
{
    auto pfc = keepingFlags<MalPfcProperties>();
    pfc.administrator.PriorityBitMap = kMalKeep;
    const std::initializer_list<Settable> fields = {
        {"Advertise", &pfc.administrator.Advertise},
        {"Enabled", &pfc.administrator.Enabled},
        {"PriorityBitMap", &pfc.administrator.PriorityBitMap},
        {"Willing", &pfc.administrator.Willing},
    };
    return setNamed(arguments, MAL_SetPfcProperties, pfc, fields);
}

RM_STATUS MALTST_SetPGProp(const ConsoleArguments& arguments)
{
    return setDcbFlag(arguments, MAL_SetPGProperties);
}

RM_STATUS MALTST_SetPGPriorities(const ConsoleArguments& arguments)
{
    return setPriorityGroup(arguments, &MalPriorityGroup::PriorityMembership);
}

RM_STATUS MALTST_SetPGBandwidths(const ConsoleArguments& arguments)
{
    return setPriorityGroup(arguments, &MalPriorityGroup::Bandwidth);
}

RM_STATUS MALTST_SetAppTlvControlBit(const ConsoleArguments& arguments)
{
    return setDcbFlag(arguments, MAL_SetAppTlvProperties);
}

RM_STATUS MALTST_CM_SetChannelMgmtCnaInfo(const ConsoleArguments& arguments)
{
    MalChannelMgmtCnaInfo info;
    return setNamed(arguments, MAL_SetChannelMgmtCnaInfo, info,
                    {{"ConfiguredManagementType", &info.ConfiguredManagementType}});
}

} // namespace rized
