// A port's names, and the driver's sysfs files that show the running ones.
#include "model/port_names.h"

#include "core/boards.h"
#include "core/encoding.h"
#include "core/files.h"
#include "model/pci_space.h"
#include "model/regions.h"

#include <algorithm>

namespace sim {
namespace {

constexpr size_t kNameSize = 8;

bool hasNames(std::span<const uint8_t> parameters)
{
    return std::ranges::any_of(parameters.first(kBothNamesSize), [](uint8_t byte) { return byte != 0; });
}

void publishPortName(uint32_t number)
{
    const std::string host = "host" + std::to_string(number);
    writeFile("/sys/bus/pci/drivers/tvfc/" + pciAddress(number) + "/" + host + "/fc_host/" + host + "/port_name",
              "0x" + board(number).at("wwpn").get<std::string>() + "\n");
}

// Some families put a first byte of their own on the address from the factory.
std::string defaultPortName(const Json& self)
{
    const std::string address = self.at("factoryWwpn");
    return self.value("portNamePrefix", address.substr(0, 2)) + address.substr(2);
}

} // namespace

std::optional<Bytes> writtenParameters(uint32_t number)
{
    const StateLock lock;
    if (board(number).contains("volatileParameters"))
        return fromHex(board(number).at("volatileParameters").get<std::string>());

    std::optional<Bytes> stored = region(number, kNvParametersRegion);
    if (stored)
        stored->resize(kNvParametersSize);
    return stored;
}

void setVolatileParameters(uint32_t number, std::span<const uint8_t> parameters)
{
    const StateLock lock;
    if (hasNames(parameters))
        editBoard(number)["volatileParameters"] = toHex(parameters);
    else
        editBoard(number).erase("volatileParameters");
}

void installNames(uint32_t number)
{
    Json& self = editBoard(number);
    if (!self.contains("factoryWwpn")) {
        self["factoryWwpn"] = self.at("wwpn");
        self["wwpn"] = defaultPortName(self);
    }

    const Bytes address = fromHex(self.at("factoryWwpn").get<std::string>());
    setRegion(number, kAddressRegion, address);
    if (self.at("jxiLevel") < 4)
        setRegion(number, kJxi3AddressRegion, address);

    Bytes parameters = fromHex(self.at("wwpn").get<std::string>() + self.at("wwnn").get<std::string>());
    parameters.resize(kNvParametersSize);
    setRegion(number, kNvParametersRegion, parameters);
    publishPortName(number);
}

void startWrittenNames(uint32_t number, Reboot kind)
{
    const StateLock lock;
    Json& self = editBoard(number);
    if (kind == Reboot::Cold)
        self.erase("volatileParameters");

    if (const auto written = writtenParameters(number); written && hasNames(*written)) {
        self["wwpn"] = toHex(std::span{*written}.first(kNameSize));
        self["wwnn"] = toHex(std::span{*written}.subspan(kNameSize, kNameSize));
    } else {
        self["wwpn"] = defaultPortName(self);
        self["wwnn"] = "20" + self.at("factoryWwpn").get<std::string>().substr(2);
    }
    publishPortName(number);
}

} // namespace sim
