// A board's PCI configuration space and its place on the bus.
#pragma once

#include "base/bytes.h"

#include <rized/pci.h>

#include <array>
#include <span>
#include <vector>

namespace rized {

inline constexpr uint32_t kNoPciDomain = 0xFFFFFFFF;

/// The standard configuration space, in PCI (little-endian) order.
using PciConfigSpace = std::array<uint8_t, 256>;

/// The size of a PCI Express function's whole configuration space.
inline constexpr uint32_t kPciExtendedSize = 4096;

/// Whether the header type is that of an ordinary function of a device with several.
bool isMultiFunction(const PciConfigSpace& config);

/// Configuration space as the access library delivers it, turned into host-order dwords.
std::vector<uint32_t> pciDwords(ByteView config);

/// Sorts the header and the capabilities of `config` (host-order dwords) into the record. No more of the record is
/// cleared than `config` is long. Gives RM_STATUS_ERROR_ARG for less than 64 or more than 4096 bytes, and
/// RM_STATUS_ERROR when there is no capability list.
RM_STATUS CopyToPcieConfig(uint32_t board, PcieConfigRecord& record, std::span<const uint32_t> config);

/// Link status in the upper half of the word, link control in the lower; 0 for a board that is not PCI Express.
RM_STATUS ReadPCIELinkStatusCtl(uint32_t board, uint32_t& linkWord);

/// The PCI domain of the Fibre Channel port, from the driver's sysfs directory, or kNoPciDomain.
uint32_t GetDomainNumber(HBA_NAME port);

} // namespace rized
