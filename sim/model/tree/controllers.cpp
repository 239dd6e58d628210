// PCI function f lies on port f modulo the number of ports: first come the NIC functions, then FCoE, then iSCSI, then
// the further NIC functions.
#include "model/tree/controllers.h"

#include "core/boards.h"
#include "core/daemons.h"
#include "core/encoding.h"
#include "core/host_file.h"
#include "model/product_data.h"
#include "model/tree/profiles.h"
#include "platform/device_ids.h"

namespace sim::tree {
namespace {

constexpr uint32_t kIscsiRound = 2;
constexpr uint32_t kChannelsPerPort = 4;

std::string hex(uint64_t number)
{
    return format("0x%lx", static_cast<unsigned long>(number));
}

// Bytes are spread over a fixed number of properties.
Json hexTexts(const std::string& base, size_t count, const Bytes& bytes)
{
    constexpr size_t kDigitsPerText = 254;
    const std::string digits = toHex(bytes);
    Json texts;
    for (size_t index = 0; index < count; ++index)
        texts[base + std::to_string(index)] =
            digits.substr(std::min(index * kDigitsPerText, digits.size()), kDigitsPerText);
    return texts;
}

std::string withColons(const std::string& digits)
{
    std::string text;
    for (size_t offset = 0; offset < digits.size(); offset += 2)
        text += (offset == 0 ? "" : ":") + digits.substr(offset, 2);
    return text;
}

const Json& adapterOf(const Group& controller)
{
    return document("host").at("adapters").at(controller.number("Slot"));
}

class ControllerBuilder {
public:
    explicit ControllerBuilder(const Json& adapter)
        : adapter_{adapter}, options_{adapter.at("tree")}, controller_{Group::root().add("Wavebreaker", identity())},
          portCount_{options_.at("ports").get<uint32_t>()}
    {
    }

    void build() const
    {
        for (uint32_t port = 0; port < portCount_; ++port)
            addPort(port);
        for (uint32_t index = 0; index < portCount_ * options_.at("nicsPerPort").get<uint32_t>(); ++index)
            addNic(index < portCount_ ? index : index + kIscsiRound * portCount_);
        for (uint32_t port = 0; port < portCount_ && options_.at("initiators") > 0; ++port)
            addIscsi(kIscsiRound * portCount_ + port);
        installProfiles(controller_);
        controller_.fill(options_.at("nodes"));
    }

private:
    Json identity() const
    {
        const Json& boot = adapter_.at("bootVersions");
        return {
            {"Slot", adapter_.at("index")},
            {"Manufacturer", adapter_.at("manufacturer")},
            {"ModelNumber", adapter_.at("model")},
            {"Description", adapter_.at("description")},
            {"SerialNumber", adapter_.at("serialNumber")},
            {"OEM", {{"TavrinSerialNumber", adapter_.at("serialNumber")}}},
            {"ActiveFirmwareVersion", adapter_.at("firmwareVersion")},
            {"FirmwareVersionOnFlash", adapter_.at("flashFirmwareVersion")},
            {"BootCodeVersion", adapter_.at("optionRomVersion")},
            {"FCoEUniversalVersion", boot.at("universal")},
            {"FCoEx86BIOSVersion", boot.at("x86")},
            {"FCoEEFIVersion", boot.at("efi")},
            {"FCoEFCODEVersion", boot.at("fcode")},
            {"FRUVPD", hexTexts("FRUVPDData", 11, fruEeprom(adapter_))},
        };
    }

    Group port(uint32_t function) const
    {
        return controller_ / ("PortDiscoveryAndConfiguration" + std::to_string(function % portCount_));
    }

    void addPort(uint32_t number) const
    {
        const Group added = controller_.add("PortDiscoveryAndConfiguration", {{"PortNumber", number}});
        const Json& hardware = hardwareOf(added);
        added.fill({
            {"PortName", adapter_.at("portNames").get<std::string>().substr(number, 1)},
            {"PhysicalLinkStatus", hardware.at("link").at("up") == true ? "Up" : "Down"},
            {"FCoEWWPN", withColons(hardware.value("factoryWwpn", "0000000000000000"))},
        });
        if (options_.at("baseT") == true)
            added.fill({{"InterfaceType", "BASET_10GB_TYPE"}, {"BaseT10G", shape("BaseT10G")}});

        for (uint32_t channel = 0; channel < kChannelsPerPort; ++channel) {
            const uint32_t function = channel * portCount_ + number;
            const char* type = channel == 1 ? "FCoE" : channel == kIscsiRound ? "iSCSI" : "NIC";
            (added / "ChannelManagement")
                .add("Channel", {{"Type", type},
                                 {"FunctionNumber", hex(function)},
                                 {"MACAddress", macAddress(controller_, function)}});
        }
    }

    Json pciFunction(uint32_t function, const char* deviceField) const
    {
        const Json& pci = adapter_.at("pci");
        const Json identity{
            {"VendorID", hex(numberOf(pci.at("vendor")))},
            {"DeviceID", hex(numberOf(options_.at(deviceField)))},
            {"SubsysVendorID", hex(numberOf(pci.at("subsystemVendor")))},
            {"SubsysDeviceID", hex(numberOf(pci.value("subsystem", options_.at(deviceField))))},
            {"BusNumber", hex(numberOf(adapter_.at("pciBus")))},
            {"DeviceNumber", hex(numberOf(adapter_.at("pciDevice")))},
            {"FunctionNumber", hex(function)},
        };
        const Json& hardware = hardwareOf(port(function));
        const Bytes vpd = hardware.contains("vpd") ? rawVpd(hardware) : Bytes{};
        return {{"PortNumber", function % portCount_}, {"PCI", identity}, {"VPD", hexTexts("VPDData", 9, vpd)}};
    }

    Json interface(uint32_t function) const
    {
        return {{"MACAddress", macAddress(controller_, function)},
                {"PermanentMACAddress", macAddress(controller_, function)},
                {"LogicalLinkStatus", port(function).get("PhysicalLinkStatus")}};
    }

    void addNic(uint32_t function) const
    {
        const Group nic = controller_.add("NICPhysicalHBA", pciFunction(function, "nicDevice"));
        nic.fill(interface(function));
        nic.fill({{"IfName", format("ens%uf%u", adapter_.at("index").get<unsigned>(), function)},
                  {"IsRoCEEnabled", options_.at("roce") == true ? "True" : "False"}});
        for (uint32_t number = 0; number < options_.at("virtualFunctions"); ++number) {
            nic.add("NICLogicalHBA", {{"MACAddress", format("02-00-00-00-%02x-%02x", function, number + 1)}});
            nic.set("SRIOVState", "Enabled");
        }
        port(function).add("VNTagProfile", {{"FunctionNumber", function}});
    }

    void addIscsi(uint32_t function) const
    {
        const Group iscsi = controller_.add("iSCSIPhysicalHBA", pciFunction(function, "iscsiDevice"));
        (iscsi / "Network" / "NICConfiguration").fill(interface(function));
        for (uint32_t number = 0; number < options_.at("initiators"); ++number) {
            const std::string name =
                format("iqn.2026-01.example.tavrin:%s.%u", macAddress(controller_, function).c_str(), number);
            iscsi.add("LogicalHBA",
                      {{"InitiatoriSCSIName", {{"InitiatoriSCSIName", name}, {"DefaultiSCSIName", name}}}});
        }
    }

    const Json& adapter_;
    const Json& options_;
    Group controller_;
    uint32_t portCount_;
};

void activate(const Group& group, const std::string& active, std::string_view configured)
{
    if (group.child(configured))
        group.set(active, group.get(configured));
}

} // namespace

void installControllers()
{
    const Json& host = document("host");
    for (const Json& adapter : host.at("adapters")) {
        if (!adapter.contains("tree"))
            continue;
        if (!Node::withTag(0)) {
            plant();
            editDocument("surroundings") = readDataFile("model/tree/surroundings.json");
            patch("surroundings", host.value("surroundings", Json::object()));
            startDaemon(kDaemon);
        }
        ControllerBuilder{adapter}.build();
    }
}

void rebootControllers(Reboot)
{
    if (!Node::withTag(0))
        return;
    for (const auto& [number, controller] : Group::root().instances("Wavebreaker")) {
        activate(controller, "ActiveFirmwareVersion", "FirmwareVersionOnFlash");
        activate(controller / "Personality", "CurrentPersonality", "ConfiguredPersonality");
        activate(controller / "ChannelManagement", "CurrentManagementType", "ConfiguredManagementType");
        activateProfile(controller / "ProfileManagement");
    }
}

const Json& hardwareOf(const Group& port)
{
    const Json& adapter = adapterOf(port.enclosing("Wavebreaker"));
    const uint64_t number = port.number("PortNumber");
    return number < adapter.at("boards").size() ? board(adapter.at("boards").at(number)) : adapter;
}

std::string macAddress(const Group& controller, uint32_t function)
{
    return format("%02x-%02x-%02x-%02x-00-%02x", rized::kMakerOui >> 16, (rized::kMakerOui >> 8) & 0xFF,
                  rized::kMakerOui & 0xFF, static_cast<unsigned>(controller.number("Slot")) + 1, function);
}

} // namespace sim::tree
