// Reading the configuration and applying a changed one a step at a time, and pinging from the function.
#include "cnatree/iscsi/tcp_ip.h"

#include "cnatree/properties.h"

#include <algorithm>

namespace rized {
namespace {

constexpr size_t kIPv6StateSize = 35;

// The action needs both an address and a mask; these stand in for one that the port does not have yet.
constexpr const char* kNoAddress = "0.0.0.0";
constexpr const char* kStandInAddress = "169.254.1.109";
constexpr const char* kStandInMask = "255.255.255.0";

TreeGroup tcpIpOf(QunaTag function)
{
    return TreeGroup{function}.group("Network").group("TCPIPConfiguration");
}

bool readsTrue(const TreeGroup& group, std::string_view property)
{
    std::string value;
    return group.read(property, value) == RM_STATUS_OK && value == "True";
}

// The action succeeds even when no server answers; only its last status tells.
RM_STATUS enableDhcp(const TreeAction& enable)
{
    ActionOutcome outcome;
    const RM_STATUS status = enable.run({}, outcome);
    return status == RM_STATUS_OK && outcome.last.code == QUNA_CODE_NO_DHCP_LEASE ? RM_STATUS_ERROR_DHCP_NO_ADDRESS
                                                                                  : status;
}

// Gets a lease on the new VLAN if DHCP is on. Only a failure that leaves the port without an address is reported.
RM_STATUS Int_MAL_ToggleDHCP(const TreeGroup& tcpIp)
{
    if (!readsTrue(tcpIp, "DHCPEnabled"))
        return RM_STATUS_OK;
    const TreeAction disable = tcpIp.action("DHCPDisable");
    const TreeAction enable = tcpIp.action("DHCPEnable");
    if (!enable || disable.run() != RM_STATUS_OK)
        return RM_STATUS_OK;

    const RM_STATUS status = enableDhcp(enable);
    return status == RM_STATUS_ERROR_MAL ? enable.run() : status;
}

// Applies one record, step by step.
class TcpIpChange {
public:
    TcpIpChange(QunaTag function, const MalTcpIpConfig& config)
        : config_{config}, tcpIp_{tcpIpOf(function)}, ipv6_{tcpIp_.group("IPv6Configuration")}
    {
    }

    RM_STATUS apply()
    {
        RM_STATUS status = ipv6_.status();
        for (const auto step :
             {&TcpIpChange::vlan, &TcpIpChange::dhcp, &TcpIpChange::ipv4Gateway, &TcpIpChange::ipv4Address}) {
            if (status == RM_STATUS_OK)
                status = (this->*step)();
        }
        for (const auto step : {&TcpIpChange::autoAssign, &TcpIpChange::ipv6Gateway, &TcpIpChange::ipv6Addresses}) {
            if (status == RM_STATUS_OK && config_.IPv6Enabled)
                status = (this->*step)();
        }
        return status == RM_STATUS_OK && !changed_ ? RM_STATUS_ERROR_BAD_PARAMETER_NAME : status;
    }

private:
    RM_STATUS run(const TreeGroup& group, std::string_view action, const ActionParameters& parameters = {})
    {
        changed_ = true;
        return group.action(action).run(parameters);
    }

    RM_STATUS newOrCurrentNumber(uint32_t number, std::string_view property, std::string& slot) const
    {
        slot = treeDecimal(number);
        const RM_STATUS status = number == kMalKeep ? tcpIp_.read(property, slot) : RM_STATUS_OK;
        if (slot.empty())
            slot = "0";
        return status;
    }

    RM_STATUS newOrCurrentAddress(const MalIPv4Bytes& address, std::string_view property, const char* standIn,
                                  std::string& slot) const
    {
        slot = treeText(address);
        const RM_STATUS status = isNewIpAddress(address) ? RM_STATUS_OK : tcpIp_.read(property, slot);
        if (slot == kNoAddress)
            slot = standIn;
        return status;
    }

    RM_STATUS configureVlan()
    {
        ActionParameters slots(2);
        RM_STATUS status = newOrCurrentNumber(config_.VLANId, "VLANId", slots[0]);
        if (status == RM_STATUS_OK)
            status = newOrCurrentNumber(config_.Priority, "Priority", slots[1]);
        return status != RM_STATUS_OK ? status : run(tcpIp_, "ConfigureVLAN", slots);
    }

    RM_STATUS vlan()
    {
        const bool disable = config_.VLANEnabled == kMalFalse;
        const bool needed =
            disable ? readsTrue(tcpIp_, "VLANEnabled") : config_.VLANId != kMalKeep || config_.Priority != kMalKeep;
        if (!needed)
            return RM_STATUS_OK;
        const RM_STATUS status = disable ? run(tcpIp_, "VLANDisable") : configureVlan();
        return status == RM_STATUS_OK && config_.DHCPEnabled == kMalKeep ? Int_MAL_ToggleDHCP(tcpIp_) : status;
    }

    RM_STATUS dhcp()
    {
        switch (config_.DHCPEnabled) {
        case kMalKeep:
            return RM_STATUS_OK;
        case kMalFalse:
            return run(tcpIp_, "DHCPDisable");
        case kMalTrue:
            changed_ = true;
            return enableDhcp(tcpIp_.action("DHCPEnable"));
        default:
            return RM_STATUS_ERROR_PARAMETER_VALUE;
        }
    }

    RM_STATUS writeGateway(const TreeGroup& group, std::string_view name, const std::string& address)
    {
        changed_ = true;
        QunaTag property = 0;
        if (const RM_STATUS status = group.findProperty(name, property); status != RM_STATUS_OK)
            return status;
        if (MAL_set_property_val(group.tag(), property, address) == RM_STATUS_OK)
            return RM_STATUS_OK;
        return MAL_get_last_status().code == QUNA_CODE_BAD_GATEWAY ? RM_STATUS_ERROR_PARAMETER_VALUE
                                                                   : RM_STATUS_ERROR_MAL;
    }

    RM_STATUS ipv4Gateway()
    {
        const MalIPv4Bytes& gateway = config_.DefaultGateway;
        if (isNewIpAddress(gateway))
            return writeGateway(tcpIp_, "DefaultGateway", treeText(gateway));
        return isIpAddressAllZeros(gateway) ? run(tcpIp_, "DeleteDefaultGateway") : RM_STATUS_OK;
    }

    RM_STATUS ipv4Address()
    {
        if (!isNewIpAddress(config_.InitiatorIPAddress) && !isNewIpAddress(config_.InitiatorSubnetMask))
            return RM_STATUS_OK;
        ActionParameters slots(2);
        RM_STATUS status =
            newOrCurrentAddress(config_.InitiatorIPAddress, "InitiatorIPAddress", kStandInAddress, slots[0]);
        if (status == RM_STATUS_OK)
            status = newOrCurrentAddress(config_.InitiatorSubnetMask, "InitiatorSubnetMask", kStandInMask, slots[1]);
        return status != RM_STATUS_OK ? status : run(tcpIp_, "ConfigureIPAddress", slots);
    }

    // The record has no "keep" for this setting, so it runs every time and does not count as a change.
    RM_STATUS autoAssign()
    {
        return config_.IPv6AutoAssign ? ipv6_.action("AutoAssignEnable").run({"Auto"})
                                      : ipv6_.action("AutoAssignDisable").run({kOmitted});
    }

    RM_STATUS ipv6Gateway()
    {
        const MalIPv6Bytes& gateway = config_.DefaultIPv6Gateway.address;
        if (isNewIpv6Address(gateway))
            return writeGateway(ipv6_, "DefaultIPv6Gateway", Ipv6AddressToString(gateway));
        return isIpv6AddressAllZeros(gateway) ? run(ipv6_, "DeleteDefaultIpv6Gateway") : RM_STATUS_OK;
    }

    // When one of the three addresses changes, all three are sent.
    RM_STATUS ipv6Addresses()
    {
        constexpr std::array kProperties{"InitiatorLinkLocalAddress", "InitiatorRoutableAddress1",
                                         "InitiatorRoutableAddress2"};
        const std::array addresses{config_.InitiatorLinkLocalAddress.address, config_.InitiatorRoutableAddress1.address,
                                   config_.InitiatorRoutableAddress2.address};
        if (std::ranges::none_of(addresses, isNewIpv6Address))
            return RM_STATUS_OK;

        RM_STATUS status = RM_STATUS_OK;
        for (uint32_t index = 0; index < addresses.size() && status == RM_STATUS_OK; ++index) {
            std::string text = Ipv6AddressToString(addresses[index]);
            if (!isNewIpv6Address(addresses[index]))
                status = ipv6_.read(kProperties[index], text);
            if (status == RM_STATUS_OK)
                status = run(ipv6_, "ConfigureIPv6Address", {treeDecimal(index), text});
        }
        return status;
    }

    const MalTcpIpConfig& config_;
    TreeGroup tcpIp_;
    TreeGroup ipv6_;
    bool changed_ = false;
};

RM_STATUS ping(QunaTag function, bool isAddressGiven, const std::string& address)
{
    const TreeAction action = tcpIpOf(function).action("Ping");
    return action && !isAddressGiven ? RM_STATUS_ERROR_ARG : action.run({address});
}

} // namespace

RM_STATUS MAL_GetTcpIpConfig(QunaTag function, MalTcpIpConfig& config)
{
    const TreeGroup tcpIp = tcpIpOf(function);
    const TreeGroup ipv6 = tcpIp.group("IPv6Configuration");
    if (!ipv6)
        return ipv6.status();

    RM_STATUS status = TableReader{tcpIp}
                           .switches({{"DHCPEnabled", config.DHCPEnabled}, {"VLANEnabled", config.VLANEnabled}})
                           .decimals({{"Priority", config.Priority}, {"VLANId", config.VLANId}})
                           .status();
    std::string state;
    if (status == RM_STATUS_OK)
        status = ipv6.read("IPv6State", state, kIPv6StateSize);
    if (status == RM_STATUS_OK) {
        status = MAL_GetIpAddrProperties(tcpIp, {
                                                    {"DefaultGateway", config.DefaultGateway},
                                                    {"InitiatorIPAddress", config.InitiatorIPAddress},
                                                    {"InitiatorSubnetMask", config.InitiatorSubnetMask},
                                                });
    }
    if (status != RM_STATUS_OK)
        return status;

    config.IPv6Enabled = state != "N/A";
    config.IPv6AutoAssign = state == "AutoAssign";
    const MalPropertyRows<MalIPv6Address> addresses = {
        {"DefaultIPv6Gateway", config.DefaultIPv6Gateway},
        {"InitiatorLinkLocalAddress", config.InitiatorLinkLocalAddress},
        {"InitiatorRoutableAddress1", config.InitiatorRoutableAddress1},
        {"InitiatorRoutableAddress2", config.InitiatorRoutableAddress2},
    };
    return config.IPv6Enabled ? MAL_GetIpV6AddrProperties(ipv6, addresses) : RM_STATUS_OK;
}

RM_STATUS MAL_SetTcpIpConfig(QunaTag function, const MalTcpIpConfig& config)
{
    return TcpIpChange{function, config}.apply();
}

RM_STATUS MAL_Ping(QunaTag function, const MalIPv4Bytes& address)
{
    return ping(function, isNewIpAddress(address), treeText(address));
}

RM_STATUS MAL_PingIPv6(QunaTag function, const MalIPv6Bytes& address)
{
    return ping(function, isNewIpv6Address(address), Ipv6AddressToString(address));
}

} // namespace rized
