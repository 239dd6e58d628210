// Sorting PCI configuration space into its record.
#include "access/pci_config.h"

#include "base/bytes.h"
#include "frame/chip_class.h"
#include "platform/nqd.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

using Dwords = std::span<const uint32_t>;

constexpr size_t kHeaderSize = 64;
constexpr size_t kStandardSize = 256;

constexpr size_t kHeaderType = 14;
constexpr uint8_t kMultiFunctionEndpoint = 0x80;
constexpr size_t kCapabilityPointer = 52;
/// The next pointers in the first word of a capability; an extended one keeps its low two bits reserved.
constexpr WordField kNextCapability{8, 8};
constexpr WordField kNextExtendedCapability{20, 12};
constexpr uint32_t kDwordAligned = ~0x3U;

// A list may be circular.
constexpr int kMaxCapabilities = 16;
constexpr int kMaxExtendedCapabilities = 3839;

constexpr uint8_t kPowerManagement = 0x01;
constexpr uint8_t kVpd = 0x03;
constexpr uint8_t kMsi = 0x05;
constexpr uint8_t kPciExpress = 0x10;
constexpr uint8_t kMsiX = 0x11;

constexpr uint8_t kAdvancedErrorReporting = 0x01;
constexpr uint8_t kPowerBudgeting = 0x04;

constexpr size_t kLinkDword = 4; // of the PCI Express capability

std::span<uint32_t> placeOfCapability(PcieConfigRecord& record, uint8_t id)
{
    switch (id) {
    case kPowerManagement:
        return record.powerManagement;
    case kVpd:
        return record.vpd;
    case kMsi:
        return record.msi;
    case kPciExpress:
        return record.pciExpress;
    case kMsiX:
        return record.msiX;
    default:
        return {};
    }
}

std::span<uint32_t> placeOfExtendedCapability(PcieConfigRecord& record, uint8_t id)
{
    switch (id) {
    case kAdvancedErrorReporting:
        return record.advancedErrorReporting;
    case kPowerBudgeting:
        return record.powerBudgeting;
    default:
        return {};
    }
}

Dwords from(Dwords config, size_t offset)
{
    return config.subspan(offset / sizeof(uint32_t));
}

/// Copies as much as there is.
void fill(std::span<uint32_t> place, Dwords source)
{
    copyBytes(writableBytesOf(place), bytesOf(source));
}

void copyCapabilities(PcieConfigRecord& record, Dwords config, uint8_t pointer)
{
    for (int count = 0; count < kMaxCapabilities && pointer != 0; ++count) {
        const Dwords capability = from(config, pointer);
        fill(placeOfCapability(record, capability.front()), capability);
        pointer = static_cast<uint8_t>(kNextCapability.of(capability.front()));
    }
}

void copyExtendedCapabilities(PcieConfigRecord& record, Dwords config)
{
    size_t offset = kStandardSize;
    for (int count = 0; count < kMaxExtendedCapabilities && offset != 0 && offset < config.size_bytes(); ++count) {
        const Dwords capability = from(config, offset);
        fill(placeOfExtendedCapability(record, capability.front()), capability);
        offset = kNextExtendedCapability.of(capability.front()) & kDwordAligned;
    }
}

bool hasDeviceSpecificDword(uint32_t board)
{
    const auto chip = IsPCIExpressUsingBoardNum(board);
    return chip == ChipClass::Mavrel || chip == ChipClass::Orvela;
}

} // namespace

bool isMultiFunction(const PciConfigSpace& config)
{
    return config[kHeaderType] == kMultiFunctionEndpoint;
}

std::vector<uint32_t> pciDwords(ByteView config)
{
    ByteReader reader{config, ByteOrder::Little};
    std::vector<uint32_t> dwords(config.size() / sizeof(uint32_t));
    std::ranges::generate(dwords, [&] { return reader.u32(); });
    return dwords;
}

RM_STATUS CopyToPcieConfig(uint32_t board, PcieConfigRecord& record, Dwords config)
{
    const size_t length = config.size_bytes();
    if (length < kHeaderSize || length > kPciExtendedSize)
        return RM_STATUS_ERROR_ARG;

    std::ranges::fill(writableBytesOf(record).first(std::min(length, sizeof record)), 0);
    fill(record.header, config);
    if (length < kStandardSize)
        return RM_STATUS_OK;

    const uint8_t pointer = from(config, kCapabilityPointer).front();
    if (pointer < kHeaderSize)
        return RM_STATUS_ERROR;
    if (pointer > kHeaderSize && hasDeviceSpecificDword(board))
        record.deviceSpecific = from(config, kHeaderSize).front();

    copyCapabilities(record, config, pointer);
    if (length >= sizeof record)
        copyExtendedCapabilities(record, config);
    return RM_STATUS_OK;
}

RM_STATUS ReadPCIELinkStatusCtl(uint32_t board, uint32_t& linkWord)
{
    PciConfigSpace config{};
    if (NQD_ReadPciCfg(board, config.data(), 0, config.size()) != NQD_OK)
        return RM_STATUS_ERROR;

    PcieConfigRecord record{};
    const RM_STATUS status = CopyToPcieConfig(board, record, pciDwords(config));
    if (status == RM_STATUS_OK)
        linkWord = record.pciExpress[kLinkDword];
    return status;
}

} // namespace rized
