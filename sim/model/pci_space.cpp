// PCI configuration space, laid out as the PCI and PCI Express standards have it.
#include "model/pci_space.h"

#include "core/boards.h"
#include "core/encoding.h"

namespace sim {
namespace {

constexpr uint32_t kFibreChannelClass = 0x0C0400;

// Where the capabilities lie.
constexpr size_t kPowerManagement = 0x58;
constexpr size_t kMsi = 0x60;
constexpr size_t kMsiX = 0x78;
constexpr size_t kVpd = 0x84;
constexpr size_t kExpress = 0x94;
constexpr size_t kErrorReporting = 0x100;
constexpr size_t kPowerBudget = 0x12C;

void putHeader(Bytes& space, const Json& pci, bool multiFunction)
{
    putLittle(space, 0x00, 2, numberOf(pci.at("vendor")));
    putLittle(space, 0x02, 2, numberOf(pci.at("device")));
    putLittle(space, 0x04, 2, 0x0146); // command: memory, bus master, error reports
    putLittle(space, 0x06, 2, 0x0010); // status: there is a capability list
    putLittle(space, 0x08, 1, numberOf(pci.at("revision")));
    putLittle(space, 0x09, 3, numberOf(pci.value("class", Json(kFibreChannelClass))));
    putLittle(space, 0x0C, 1, 0x10); // cache line
    putLittle(space, 0x0E, 1, multiFunction ? 0x80 : 0);
    putLittle(space, 0x10, 4, 0xF7B04004); // a 64-bit memory window
    putLittle(space, 0x2C, 2, numberOf(pci.at("subsystemVendor")));
    putLittle(space, 0x2E, 2, numberOf(pci.value("subsystem", pci.at("device"))));
    putLittle(space, 0x34, 1, kPowerManagement);
    putLittle(space, 0x3C, 2, 0x010B); // pin A, line 11
}

void putCapability(Bytes& space, size_t at, uint8_t id, size_t next, uint16_t control)
{
    putLittle(space, at, 4, id | next << 8 | uint32_t{control} << 16);
}

void putExpressCapabilities(Bytes& space, const Json& pci)
{
    const uint64_t link = numberOf(pci.at("linkSpeed")) | numberOf(pci.at("linkWidth")) << 4;
    putCapability(space, kExpress, 0x10, 0, 0x0002);
    putLittle(space, kExpress + 0x04, 4, 0x00008004); // device capabilities
    putLittle(space, kExpress + 0x0C, 4, link);       // link capabilities
    putLittle(space, kExpress + 0x10, 2, 0x0040);     // link control: common clock
    putLittle(space, kExpress + 0x12, 2, 0x1000 | link);

    putLittle(space, kErrorReporting, 4, 0x00010001 | kPowerBudget << 20);
    putLittle(space, kErrorReporting + 0x0C, 4, 0x00062030); // which errors are fatal
    putLittle(space, kPowerBudget, 4, 0x00010004);
    putLittle(space, kPowerBudget + 0x08, 4, 0x0007810C);
}

} // namespace

Bytes makePciSpace(const Json& pci, bool multiFunction)
{
    const bool express = pci.at("express");
    Bytes space(express ? 4096 : 256);
    putHeader(space, pci, multiFunction);
    putCapability(space, kPowerManagement, 0x01, kMsi, 0x0003);
    putCapability(space, kMsi, 0x05, kMsiX, 0x0188);
    putCapability(space, kMsiX, 0x11, kVpd, 0x801F);
    putCapability(space, kVpd, 0x03, express ? kExpress : 0, 0);
    if (express)
        putExpressCapabilities(space, pci);

    const Json changes = pci.value("bytes", Json::object());
    for (const auto& change : changes.items())
        putBytes(space, numberOf(change.key()), fromHex(change.value().get<std::string>()));
    return space;
}

Bytes pciSpace(uint32_t number)
{
    const StateLock lock;
    const Json& pci = board(number).at("pci");
    return makePciSpace(pci, pci.value("multiFunction", board(number).at("ports") > 1));
}

std::string pciAddress(uint32_t number)
{
    const StateLock lock;
    const auto field = [&](const char* name) { return static_cast<unsigned>(numberOf(board(number).at(name))); };
    return format("%04x:%02x:%02x.%x", field("pciDomain"), field("pciBus"), field("pciDevice"), field("pciFunction"));
}

} // namespace sim
