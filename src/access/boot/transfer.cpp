// Copying a boot record for a host of the other byte order.
#include "access/boot/transfer.h"

#include <rized/status.h>

namespace rized {
namespace {

template <typename... Numbers>
void swapNumbers(Numbers&... numbers)
{
    ((numbers = byteSwap(numbers)), ...);
}

template <typename... Settings>
void BFS_SwapHbaParam(Settings&... settings)
{
    (swapNumbers(settings.value, settings.defaultValue, settings.minimum, settings.maximum), ...);
}

template <typename Params>
void copySwappingCommon(Params& to, const Params& from)
{
    to = from;
    swapNumbers(to.regionPresent);
    BFS_SwapHbaParam(to.bootBiosEnabled, to.enable, to.linkSpeed, to.topology, to.hardAlpa);
}

template <typename Params>
RM_STATUS transfer(ByteSpan destination, ByteView source, bool swap, void (*copySwapped)(Params&, const Params&))
{
    Params params{};
    if (destination.size() < sizeof params || source.size() < sizeof params)
        return RM_STATUS_ERROR_ARG;

    copyBytes(writableBytesOf(params), source);
    if (swap)
        copySwapped(params, params);
    copyBytes(destination, bytesOf(params));
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS BFS_XfrBootParams(ByteSpan destination, ByteView source, BootKind kind, bool swap)
{
    switch (kind) {
    case BootKind::X86:
        return transfer(destination, source, swap, BFS_XfrBootParamsX86);
    case BootKind::Efi:
        return transfer(destination, source, swap, BFS_XfrBootParamsEFI);
    case BootKind::OpenBoot:
        return transfer(destination, source, swap, BFS_XfrBootParamsOB);
    }
    return RM_STATUS_ERROR_ARG;
}

void BFS_XfrBootParamsX86(BootParamsX86& destination, const BootParamsX86& source)
{
    copySwappingCommon(destination, source);
    BFS_SwapHbaParam(destination.flagA, destination.optionB, destination.flagC, destination.flagD, destination.optionE,
                     destination.flagF, destination.flagG);
    for (BootDeviceX86& device : destination.devices)
        swapNumbers(device.did, device.lun);
}

void BFS_XfrBootParamsEFI(BootParamsEFI& destination, const BootParamsEFI& source)
{
    copySwappingCommon(destination, source);
    BFS_SwapHbaParam(destination.optionH, destination.flagI, destination.countJ, destination.optionK,
                     destination.optionL);
    for (BootDeviceEFI& device : destination.devices)
        swapNumbers(device.did, device.lun);
}

void BFS_XfrBootParamsOB(BootParamsOB& destination, const BootParamsOB& source)
{
    copySwappingCommon(destination, source);
    BFS_SwapHbaParam(destination.optionN, destination.flagO);
    swapNumbers(destination.did, destination.optionP, destination.reserved4, destination.lun);
}

} // namespace rized
