// Reading a port's PCI configuration space.
#include "access/pci_config.h"
#include "diag/gates.h"
#include "diag/idle_port.h"
#include "diag/reads.h"
#include "frame/chip_class.h"
#include "platform/nqd.h"

#include <rized/model.h>

namespace rized {
namespace {

constexpr uint32_t kHeaderSize = sizeof(PcieConfigRecord::header);
constexpr uint32_t kStandardSize = sizeof(PciConfigSpace);
constexpr size_t kReservedWord = 14;

/// Reads into the image, and turns its header into host-order words. Gives the access library's result.
uint32_t readImage(uint32_t board, uint32_t offset, PcieConfigRecord& image, uint32_t length)
{
    std::array<uint8_t, sizeof image> raw{};
    if (const uint32_t result = NQD_ReadPciCfg(board, raw.data(), offset, length))
        return result;

    copyBytes(writableBytesOf(image), raw);
    const ByteReader config{raw, ByteOrder::Little};
    for (size_t word = 0; word < std::size(image.header); ++word) {
        if (word != kReservedWord)
            image.header[word] = config.u32At(word * sizeof(uint32_t));
    }
    return NQD_OK;
}

RM_STATUS DiagReadPCIRegisters(HBA_NAME name, uint32_t offset, PcieConfigRecord& image, uint32_t length)
{
    IdlePort port{name};
    if (!port.lock())
        return port.status();
    return readImage(port.board(), offset, image, length) == NQD_OK ? RM_STATUS_OK : RM_STATUS_ERROR;
}

RM_STATUS DiagReadPCIRegistersV2(HBA_NAME name, uint32_t offset, PcieConfigRecord& image, uint32_t length)
{
    IdlePort port{name};
    if (!port.lockUnlessStopped())
        return port.status();

    const uint32_t result = readImage(port.board(), offset, image, length);
    if (result == NQD_OVER_TEMPERATURE)
        return RM_STATUS_ERROR_ADAPTER_STOPPED;
    return result == NQD_OK ? RM_STATUS_OK : RM_STATUS_ERROR;
}

// Not every system lets the extended space be read.
bool readWholeSpace(uint32_t board, ByteSpan space)
{
    if (NQD_ReadPciCfg(board, space.data(), 0, kPciExtendedSize) == NQD_OK)
        return true;
    std::ranges::fill(space, 0);
    return NQD_ReadPciCfg(board, space.data(), 0, kStandardSize) == NQD_OK;
}

RM_STATUS DiagReadPCIExpressRegisters(HBA_NAME name, uint32_t offset, PcieConfigRecord& image, uint32_t length)
{
    IdlePort port{name};
    if (!port)
        return port.status() == RM_STATUS_ERROR_NOT_TAVRIN_PORT ? RM_STATUS_ERROR : port.status();
    if (length < kHeaderSize || length % sizeof(uint32_t) != 0 || length > kPciExtendedSize)
        return RM_STATUS_ERROR_ARG;
    if (offset != 0)
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    if (hasCapability(name, RM_FEATURE_IZ_NIC_OR_ISCSI)) {
        std::array<uint32_t, kStandardSize / sizeof(uint32_t)> words{};
        if (TvnCNAReadPCIRegisters(name, words.data(), kStandardSize) != RM_STATUS_OK)
            return RM_STATUS_ERROR;
        return CopyToPcieConfig(port.board(), image, words);
    }

    if (!port.lockUnlessStopped())
        return port.status();
    Bytes space(kPciExtendedSize);
    if (!readWholeSpace(port.board(), space))
        return RM_STATUS_ERROR;
    return CopyToPcieConfig(port.board(), image, pciDwords(ByteView{space}.first(length)));
}

} // namespace

RM_STATUS _IntDiagReadPCIRegisters(HBA_NAME port, uint32_t offset, PcieConfigRecord& image, uint32_t length)
{
    if (const RM_STATUS status = passGates(port, RM_FEATURE_PCI_REGISTERS))
        return status;
    return length > sizeof image ? RM_STATUS_ERROR_ARG : DiagReadPCIRegisters(port, offset, image, length);
}

RM_STATUS _IntDiagReadPCIRegistersV2(HBA_NAME port, uint32_t offset, PcieConfigRecord& image, uint32_t length)
{
    if (const RM_STATUS status = passGates(port, RM_FEATURE_PCI_REGISTERS))
        return status;
    if (hasCapability(port, RM_FEATURE_IZ_NIC_OR_ISCSI))
        return DiagReadPCIExpressRegisters(port, offset, image, length);

    const ChipClass chip = IsPCIExpressUsingHbaName(port);
    if (chip == ChipClass::NoBoard)
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;
    if (chip >= ChipClass::Brisko)
        return DiagReadPCIExpressRegisters(port, offset, image, length);
    return length > sizeof image ? RM_STATUS_ERROR_ARG : DiagReadPCIRegistersV2(port, offset, image, length);
}

} // namespace rized
