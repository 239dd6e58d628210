// Telling the driver type from the driver's version.
#include "queries/driver/driver_type.h"

#include "frame/log.h"
#include "queries/attributes/builders.h"
#include "queries/driver/numbers.h"

#include <array>

namespace rized {
namespace {

constexpr int64_t kLastVersionWithConfFile = 7;

struct WindowsDriver {
    uint32_t type;
    const char* name;
};

constexpr auto kWindowsDrivers = std::to_array<WindowsDriver>({
    {RM_DRIVER_WINDOWS_PORT, "tvnport"},
    {RM_DRIVER_WINDOWS_SCSIPORT, "tvnmini"},
    {RM_DRIVER_WINDOWS_INBOX_FC, "tvnstor"},
    {RM_DRIVER_WINDOWS_OUTBOX_FCOE, "tvncna"},
    {RM_DRIVER_WINDOWS_INBOX_FCOE, "tvnfcoe"},
    {RM_DRIVER_WINDOWS_OUTBOX_FC, "tvnfibre"},
});

RM_STATUS GetLinuxDriverType(HBA_NAME port, uint32_t& type)
{
    type = RM_DRIVER_LINUX;
    AttrBlockBuffer block;
    if (const RM_STATUS status = buildHbaAttributes(port, block.writer()); status != RM_STATUS_OK) {
        trace(Log::Error, "error back from  buildHbaAttributes; status = %x\n", status);
        return status;
    }

    const std::string version = block.records().text(RM_ATTR_DRIVER_VERSION).value_or("");
    if (version.find('.') != std::string::npos && leadingNumber(version, Radix::Decimal) > kLastVersionWithConfFile)
        type = RM_DRIVER_LINUX_MODPROBE;
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS GetDriverType(HBA_NAME port, uint32_t& type)
{
    return GetLinuxDriverType(port, type);
}

uint32_t GetDriverTypeByBoard(int /*board*/)
{
    return RM_DRIVER_LINUX;
}

RM_STATUS GetWinDriverNameByBoard(int board, std::string& name)
{
    for (const WindowsDriver& driver : kWindowsDrivers) {
        if (driver.type == GetDriverTypeByBoard(board)) {
            name = driver.name;
            return RM_STATUS_OK;
        }
    }
    return RM_STATUS_ERROR;
}

} // namespace rized
