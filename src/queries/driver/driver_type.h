// Which driver serves a port, as an RM_DRIVER_* type. The type decides where its parameters and bindings are kept.
#pragma once

#include <rized/driver_params.h>
#include <rized/status.h>

#include <cstdint>
#include <string>

namespace rized {

/// Sets the type whatever the status, which is that of buildHbaAttributes: the caller must not hold the port's
/// semaphore.
RM_STATUS GetDriverType(HBA_NAME port, uint32_t& type);

/// Always RM_DRIVER_LINUX: the version is not known by board.
uint32_t GetDriverTypeByBoard(int board);

/// The file name of the board's driver; RM_STATUS_ERROR unless that is a Windows driver.
RM_STATUS GetWinDriverNameByBoard(int board, std::string& name);

/// The Linux, VMware and Solaris drivers.
constexpr bool isUnixDriver(uint32_t type)
{
    return (type >= RM_DRIVER_SOLARIS_TVFC && type <= RM_DRIVER_SOLARIS_TVNFC) || type == RM_DRIVER_VMWARE_MODPROBE_2;
}

constexpr bool isSolarisDriver(uint32_t type)
{
    return type == RM_DRIVER_SOLARIS_TVFC || type == RM_DRIVER_SOLARIS_TVRNS || type == RM_DRIVER_SOLARIS_TVNFC;
}

/// The Linux and VMware drivers that are configured in /etc/tvfc.conf.
constexpr bool usesConfFile(uint32_t type)
{
    return type == RM_DRIVER_LINUX || type == RM_DRIVER_VMWARE;
}

/// The Linux and VMware drivers that are configured by module options.
constexpr bool usesModuleOptions(uint32_t type)
{
    return type == RM_DRIVER_LINUX_MODPROBE || type == RM_DRIVER_VMWARE_MODPROBE || type == RM_DRIVER_VMWARE_MODPROBE_2;
}

constexpr bool isWindowsMiniport(uint32_t type)
{
    return type == RM_DRIVER_WINDOWS_SCSIPORT || type == RM_DRIVER_WINDOWS_INBOX_FC ||
           (type >= RM_DRIVER_WINDOWS_OUTBOX_FCOE && type <= RM_DRIVER_WINDOWS_OUTBOX_FC);
}

} // namespace rized
