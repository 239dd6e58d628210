// The TCP/IP configuration of an iSCSI function.
#pragma once

#include "cnatree/values.h"

namespace rized {

/// To the setter, a number of kMalKeep and an address of all ones or all zeros mean "keep", except that all zeros
/// delete a gateway.
struct MalTcpIpConfig {
    MalIPv4Bytes InitiatorIPAddress{};
    MalIPv4Bytes InitiatorSubnetMask{};
    MalIPv4Bytes DefaultGateway{};
    MalIPv6Address InitiatorLinkLocalAddress;
    MalIPv6Address InitiatorRoutableAddress1;
    MalIPv6Address InitiatorRoutableAddress2;
    MalIPv6Address DefaultIPv6Gateway;
    bool IPv6Enabled = false; ///< false: the port has no IPv6, and the setter leaves all of it alone
    bool IPv6AutoAssign = false;
    MalBool VLANEnabled = kMalFalse; ///< any other value than false applies the next two
    uint32_t VLANId = 0;
    uint32_t Priority = 0;
    MalBool DHCPEnabled = kMalFalse;
};

RM_STATUS MAL_GetTcpIpConfig(QunaTag function, MalTcpIpConfig& config);

/// Applies VLAN, DHCP, IPv4 and IPv6 in this order; a failure does not undo the earlier steps. A record that asks
/// for no change gives "Bad Parameter Name".
RM_STATUS MAL_SetTcpIpConfig(QunaTag function, const MalTcpIpConfig& config);

RM_STATUS MAL_Ping(QunaTag function, const MalIPv4Bytes& address);
RM_STATUS MAL_PingIPv6(QunaTag function, const MalIPv6Bytes& address);

} // namespace rized
