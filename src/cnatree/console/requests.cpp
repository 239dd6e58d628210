// The console commands that build a request out of several arguments.
#include "cnatree/console/handlers.h"
#include "cnatree/controller.h"
#include "cnatree/dcb.h"
#include "cnatree/firmware_logs.h"
#include "cnatree/iscsi/discovery.h"
#include "cnatree/iscsi/network_tables.h"
#include "cnatree/iscsi/sessions.h"
#include "cnatree/iscsi/targets.h"
#include "cnatree/iscsi/tcp_ip.h"

namespace rized {
namespace {

constexpr RM_STATUS kBadAddress = RM_STATUS_ERROR_PARAMETER_VALUE;

MalLoggingSwitches switchesFrom(const ConsoleArguments& arguments, size_t position)
{
    MalLoggingSwitches switches{};
    for (bool& on : switches)
        on = arguments.number(position++) != 0;
    return switches;
}

uint32_t givenUnlessZero(uint32_t number)
{
    return number != 0 ? number : kMalKeep;
}

} // namespace

RM_STATUS MALTST_AddSTP(const ConsoleArguments& arguments)
{
    MaliSCSIPortal portal{.PortNumber = arguments.decimal(3)};
    if (!arguments.optionalAddress(2, portal.IPAddress.IPv4))
        return kBadAddress;
    return MAL_AddSendTargetPortal(arguments.tag(), portal);
}

RM_STATUS MALTST_AddTarget(const ConsoleArguments& arguments)
{
    MalNewTarget target{.TargetName = arguments.text(2), .PortNumber = arguments.number(4)};
    const RM_STATUS status = MAL_StrToIpAddress(target.IPAddress.IPv4, arguments.text(3));
    return status != RM_STATUS_OK ? status : MAL_AddTarget(arguments.tag(), target);
}

RM_STATUS MALTST_TargetLogin(const ConsoleArguments& arguments)
{
    MalTargetLogin login{
        .PortNumber = givenUnlessZero(arguments.number(3)),
        .InitiatorName = arguments.text(4).substr(0, kMalIscsiNameSize - 1),
        .ISIDQualifier = givenUnlessZero(arguments.number(5)),
    };
    if (!arguments.optionalAddress(2, login.IPAddress.IPv4))
        return kBadAddress;
    return MAL_TargetLogin(arguments.tag(), login);
}

RM_STATUS MALTST_AddAppTlv(const ConsoleArguments& arguments)
{
    return MAL_AddAppTlv(arguments.tag(),
                         {arguments.number(2), arguments.number(3), arguments.number(4), arguments.number(5)});
}

RM_STATUS MALTST_Ping(const ConsoleArguments& arguments)
{
    MalIPv4Bytes address{};
    const RM_STATUS status = MAL_StrToIpAddress(address, arguments.text(2));
    return status != RM_STATUS_OK ? status : MAL_Ping(arguments.tag(), address);
}

RM_STATUS MALTST_AddiSNSServer(const ConsoleArguments& arguments)
{
    MaliSNSServer server{.PortNumber = arguments.decimal(3)};
    if (!arguments.optionalAddress(2, server.IPAddress.IPv4))
        return kBadAddress;
    return MAL_AddiSNSServer(arguments.tag(), server);
}

RM_STATUS MALTST_AddArpTableEntry(const ConsoleArguments& arguments)
{
    MalArpTableEntry entry;
    if (!arguments.optionalAddress(2, entry.IPAddress) || !arguments.optionalAddress(3, entry.MACAddress))
        return kBadAddress;
    return MAL_AddArpTableEntry(arguments.tag(), entry);
}

RM_STATUS MALTST_AddRouteTableEntry(const ConsoleArguments& arguments)
{
    MalRouteTableEntry route;
    if (!arguments.optionalAddress(2, route.Destination) || !arguments.optionalAddress(3, route.SubnetMask) ||
        !arguments.optionalAddress(4, route.Gateway))
        return kBadAddress;
    return MAL_AddRouteTableEntry(arguments.tag(), route);
}

RM_STATUS MALTST_SetExtFatModule(const ConsoleArguments& arguments)
{
    MalExtFatModule settings;
    settings.Modes[0] = {
        .Mode = arguments.text(2),
        .PortMask = arguments.number(4),
        .PCIFunctionMask = arguments.number(5),
        .TraceLevel = arguments.number(3),
    };
    return MAL_SetExtFatModule(arguments.tag(), settings);
}

RM_STATUS MALTST_EnableLoggingAllModules(const ConsoleArguments& arguments)
{
    return MAL_EnableLoggingOnAllModules(arguments.tag(), arguments.number(2), switchesFrom(arguments, 3));
}

RM_STATUS MALTST_DisableLoggingAllModules(const ConsoleArguments& arguments)
{
    return MAL_DisableLoggingOnAllModules(arguments.tag(), switchesFrom(arguments, 2));
}

RM_STATUS MALTST_ChangeAdapterPersonality(const ConsoleArguments& arguments)
{
    return MAL_ChangeAdapterPersonality(arguments.tag(), arguments.text(2).substr(0, kMalPersonalityLength));
}

} // namespace rized
