// The calls that find the boards and tell what they are.
#include "core/encoding.h"
#include "model/pci_space.h"
#include "nqd/board_call.h"

#include <algorithm>
#include <bit>

using namespace sim;

namespace {

uint32_t field(const Json& object, const char* name)
{
    return static_cast<uint32_t>(numberOf(object.at(name)));
}

void putName(std::span<uint8_t> room, const Json& name)
{
    putBytes(room, 0, fromHex(name.get<std::string>()));
}

uint32_t readPciSpace(const char* name, uint32_t number, void* buffer, uint32_t offset, uint32_t length)
{
    const BoardCall call{name, number, {{"offset", offset}, {"length", length}}};
    if (call.failed())
        return call.status();

    const Bytes space = pciSpace(number);
    if (size_t{offset} + length > space.size())
        return NQD_ERROR;
    putBytes({static_cast<uint8_t*>(buffer), length}, 0, std::span{space}.subspan(offset, length));
    return NQD_OK;
}

} // namespace

// The host's field "byteOrderFlags" replaces the true flag of row 0.
uint32_t InitDiagEnv(NqdAdapterRow* adapters)
{
    const Call call{"InitDiagEnv"};
    if (call.failed())
        return static_cast<uint32_t>(call.status(0));

    const uint32_t count = std::min(boardCount(), NQD_MAX_BOARDS);
    for (uint32_t number = 0; number < count; ++number) {
        const Json& self = board(number);
        adapters[number] = {
            .pciId = field(self.at("pci"), "device") << 16 | field(self.at("pci"), "vendor"),
            .location = field(self, "pciBus"),
            .slotFunction = field(self, "pciDevice") | field(self, "pciFunction") << 5,
            .driverInstance = static_cast<uint8_t>(self.at("driver").value("instance", number)),
            .flags = self.value("variant", false) ? NQD_ADAPTER_VARIANT : 0,
        };
    }

    const bool bigEndian = std::endian::native == std::endian::big;
    if (count > 0)
        adapters[0].flags |=
            document("host").value("byteOrderFlags", bigEndian ? NQD_ADAPTER_BIG_ENDIAN : NQD_ADAPTER_LITTLE_ENDIAN);
    return count;
}

uint32_t NQD_InitDiagEnv(NqdBoardRow* boards, uint32_t capacity)
{
    const Call call{"NQD_InitDiagEnv"};
    if (call.failed())
        return static_cast<uint32_t>(call.status(0));

    const uint32_t count = std::min(boardCount(), capacity);
    for (uint32_t number = 0; number < count; ++number) {
        const Json& self = board(number);
        boards[number] = {
            .pciId = field(self.at("pci"), "vendor") << 16 | field(self.at("pci"), "device"),
            .pciBus = field(self, "pciBus"),
            .pciDevice = field(self, "pciDevice"),
            .pciFunction = static_cast<uint8_t>(field(self, "pciFunction")),
        };
    }
    return count;
}

uint32_t NQD_GetLibVer(char* text)
{
    const Call call{"NQD_GetLibVer"};
    if (call.failed())
        return static_cast<uint32_t>(call.status());

    const std::string version = document("host").value("accessLibraryVersion", "10.2.31");
    putText({text, std::min(version.size() + 1, NQD_LIB_VERSION_SIZE)}, version);
    return NQD_OK;
}

uint32_t NQD_GetDrvInfo(uint32_t number, NqdDriverInfo* info)
{
    const BoardCall call{"NQD_GetDrvInfo", number, {{"version", info->drvInfoVer}}};
    if (call.failed())
        return call.status();

    const Json& self = board(number);
    const Json& driver = self.at("driver");
    if (info->drvInfoVer < NQD_DRIVER_INFO_V2 || info->drvInfoVer > field(driver, "newestInfo"))
        return NQD_ERROR;

    info->drvType = static_cast<uint8_t>(field(driver, "type"));
    info->driverLevel = static_cast<uint8_t>(field(driver, "level"));
    putText(info->driverVersion, driver.at("version").get<std::string>());
    putText(info->driverName, driver.at("name").get<std::string>());
    putName(info->wwpn, self.at("wwpn"));
    putName(info->wwnn, self.at("wwnn"));
    if (info->drvInfoVer >= NQD_DRIVER_INFO_V4) {
        info->jxiLevel = field(self, "jxiLevel");
        info->featureList = numberOf(driver.at("features"));
    }
    return NQD_OK;
}

uint32_t GetVPDInfo(uint32_t number, NqdVpdInfo* info, uint32_t length)
{
    const BoardCall call{"GetVPDInfo", number};
    if (call.failed())
        return call.status();

    const Json& self = board(number);
    if (length != sizeof *info || info->version != NQD_VPD_INFO_VERSION || !self.contains("vpd"))
        return NQD_ERROR;

    putText(info->description, self.at("description").get<std::string>());
    putText(info->modelName, self.at("model").get<std::string>());
    putText(info->programTypes, self.at("vpd").at("programTypes").get<std::string>());
    putText(info->channel, self.at("portIndex").dump());
    return NQD_OK;
}

uint32_t ReadPciCfg(uint32_t number, void* buffer, uint32_t offset, uint32_t length)
{
    return readPciSpace("ReadPciCfg", number, buffer, offset, length);
}

uint32_t NQD_ReadPciCfg(uint32_t number, void* buffer, uint32_t offset, uint32_t length)
{
    return readPciSpace("NQD_ReadPciCfg", number, buffer, offset, length);
}
