// Entry points for the diagnostic reads and the locator light.
#include "api/frames.h"
#include "base/bytes.h"
#include "diag/reads.h"
#include "frame/capability.h"
#include "frame/chip_class.h"
#include "frame/guarded.h"

#include <algorithm>

using namespace rized;

namespace {

/// The value of the PCI-registers capability on a port that is read as one of the oldest bus kind.
constexpr uint32_t kPlainRegistersOnly = 2;

RM_PCI_REGISTERS toRegisters(const PcieConfigRecord& image)
{
    RM_PCI_REGISTERS registers{};
    ByteWriter host{writableBytesOf(registers), ByteOrder::Host};
    ByteWriter pci{writableBytesOf(registers), ByteOrder::Little};
    host.bytes(bytesOf(image).first(sizeof registers));

    // The image is host-order words, which is right as it stands only for the 32-bit registers.
    for (const size_t at : {offsetof(RM_PCI_REGISTERS, VendorId), offsetof(RM_PCI_REGISTERS, Command),
                            offsetof(RM_PCI_REGISTERS, SubsystemVendorId)}) {
        const uint32_t word = image.header[at / sizeof(uint32_t)];
        host.u16At(at, static_cast<uint16_t>(kLowHalf.of(word)));
        host.u16At(at + sizeof(uint16_t), static_cast<uint16_t>(kHighHalf.of(word)));
    }
    for (const size_t at : {offsetof(RM_PCI_REGISTERS, RevisionId), offsetof(RM_PCI_REGISTERS, CacheLineSize),
                            offsetof(RM_PCI_REGISTERS, CapabilitiesPointer), offsetof(RM_PCI_REGISTERS, InterruptLine)})
        pci.u32At(at, image.header[at / sizeof(uint32_t)]);
    std::ranges::reverse(registers.reserved1);
    return registers;
}

RM_STATUS readRegisters(HBA_NAME port, RM_PCI_REGISTERS& registers)
{
    PcieConfigRecord image{};
    const RM_STATUS status = _IntDiagReadPCIRegisters(port, 0, image, sizeof registers);
    if (status == RM_STATUS_OK)
        registers = toRegisters(image);
    return status;
}

RM_STATUS readRegistersV2(HBA_NAME port, RM_PCI_REGISTERS_V2& registers)
{
    ChipClass busKind = IsPCIExpressUsingHbaName(port);
    if (busKind == ChipClass::NoBoard)
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;
    if (capabilityOf(port, RM_FEATURE_PCI_REGISTERS) == kPlainRegistersOnly)
        busKind = ChipClass::Jorunde;
    registers.BusKind = static_cast<uint32_t>(busKind);

    PcieConfigRecord image{};
    const uint32_t length = busKind >= ChipClass::Mavrel ? sizeof image : sizeof registers.Standard;
    const RM_STATUS status = _IntDiagReadPCIRegistersV2(port, 0, image, length);
    if (status == RM_STATUS_OK) {
        registers.Standard = toRegisters(image);
        copyBytes(registers.Extended, bytesOf(image).first(length).subspan(sizeof registers.Standard));
        return status;
    }
    if (status == RM_STATUS_ERROR_ADAPTER_STOPPED || status == RM_STATUS_ERROR_TARGET_MODE ||
        hasCapability(port, RM_FEATURE_IZ_NIC_OR_ISCSI))
        return status;

    registers = {};
    return readRegisters(port, registers.Standard);
}

} // namespace

RM_STATUS LRM_DiagReadPCIRegisters(HBA_NAME port, RM_PCI_REGISTERS* registers)
{
    return direct({registers}, [&] { return readRegisters(port, *registers); });
}

RM_STATUS LRM_DiagReadPCIRegistersV2(HBA_NAME port, RM_PCI_REGISTERS_V2* registers)
{
    return direct({registers}, [&] { return readRegistersV2(port, *registers); });
}

RM_STATUS LRM_DiagGetLoadListParams(HBA_NAME port, RM_FLASHLOADLIST_PARAMS* list)
{
    return direct({list}, [&] { return _IntDiagGetLoadListParams(port, *list); });
}

RM_STATUS LRM_DiagGetWakeupParams(HBA_NAME port, RM_WAKEUP_PARAMS* parameters)
{
    return direct({parameters}, [&] { return _IntDiagGetWakeupParams(port, *parameters); });
}

RM_STATUS LRM_DiagGetLoopMap(HBA_NAME port, _RM_LOOPMAP* map)
{
    return direct({map}, [&] { return _IntDiagGetLoopMap(port, *map); });
}

RM_STATUS LRM_DiagBeacon(HBA_NAME port, RM_BEACON_STATE state)
{
    return guarded([&] { return _IntDiagBeacon(port, state); });
}

RM_STATUS LRM_DiagBeaconState(HBA_NAME port, RM_BEACON_STATE* state)
{
    return direct({state}, [&] { return _IntDiagBeaconState(port, *state); });
}
