// Filling a board's record from the driver, its PCI Express link, its default WWPN and its VPD.
#include "model/fc/hba_port.h"

#include "access/identity.h"
#include "access/jxi_config/settings.h"
#include "access/pci_config.h"
#include "access/vpd.h"
#include "base/bytes.h"
#include "frame/board_map.h"
#include "frame/board_vpd.h"
#include "frame/chip_class.h"
#include "frame/hba_name.h"
#include "platform/mailbox_codes.h"

namespace rized {
namespace {

std::optional<NqdDriverInfo> askDriver(uint32_t board, const HBAFeatureLogFile& log)
{
    for (const uint8_t version : {NQD_DRIVER_INFO_V4, NQD_DRIVER_INFO_V2}) {
        NqdDriverInfo info{.drvInfoVer = version};
        const uint32_t status = NQD_GetDrvInfo(board, &info);
        if (status == NQD_OK)
            return info;
        log.entry("[InitFeatureList]NQD_GetDrvInfo (v", version, ")returned: ", status, " for board: ", board);
    }
    return std::nullopt;
}

void readDriverInfo(HbaPort& port, const NqdBoardRow* row, const HBAFeatureLogFile& log)
{
    const std::optional<NqdDriverInfo> info = askDriver(port.m_BoardNum, log);
    if (!info)
        return;
    port.m_drvType = info->drvType;
    port.m_drvInfoVer = info->drvInfoVer;
    port.m_drvFeatureList = info->featureList;
    port.m_JxiMode = info->jxiLevel;
    if (row != nullptr) {
        port.m_PciBus = row->pciBus;
        port.m_PciFunc = row->pciFunction;
        port.m_SortKey = row->pciFunction;
    }
}

void readPciExpressLink(HbaPort& port)
{
    uint32_t word = 0;
    if (IsPCIExpressUsingDeviceID(port.m_AdapterFamily) >= ChipClass::Brisko &&
        ReadPCIELinkStatusCtl(port.m_BoardNum, word) == RM_STATUS_OK)
        port.m_PcieLinkValid = port.SetPCIELinkStatusCtlRegs(word);
}

HbaPortType portTypeOf(uint16_t deviceId)
{
    if (isWavebreakerFCoEBoard(deviceId))
        return HbaPortType::WavebreakerFcoe;
    if (isBriskoFCBoard(deviceId))
        return HbaPortType::BriskoFc;
    if (isBriskoFCoEBoard(deviceId))
        return HbaPortType::BriskoFcoe;
    return HbaPortType::FibreChannel;
}

void readDefaultWwpn(HbaPort& port, const HBAFeatureLogFile& log)
{
    constexpr uint32_t kFactoryNamesRegion = 32;
    constexpr uint8_t kIeeeNameFormat = 0x10;

    std::array<uint8_t, NQD_EXTENSION_SIZE> region{};
    uint32_t length = region.size();
    const uint32_t status =
        NQD_IssueDumpMBox(port.m_BoardNum, kDumpRegion, 0, kFactoryNamesRegion, 0, region.data(), &length);
    if (status != NQD_OK) {
        log.entry("[InitFeatureList] Failed getting default WWN. NQD_IssueDumpMBox returned: ", status,
                  " for board: ", port.m_BoardNum);
        return;
    }
    port.m_DefaultWWPN = toName(region);
    port.m_DefaultWWPN.bytes[0] = kIeeeNameFormat;
}

void readPhysicalPortNumber(HbaPort& port)
{
    port.m_PortNumber = JXI_CFG_GetPortNumber(port.m_BoardNum);
    port.m_SortKey = port.m_PortNumber;
    port.m_VpdPortNum = port.m_PortNumber;
    port.m_VpdPortValid = true;
}

void takeVpdEntry(HbaPort& port, const VpdEntry& entry)
{
    if (entry.keyword == "VG")
        port.m_IsIBM = port.m_IsIBM || entry.value.ends_with("1014");
    else if (entry.keyword == "V2")
        port.m_VpdModel = entry.value;
    else if (entry.keyword == "SN")
        port.m_VpdSerialNum = entry.value;
    else if (entry.keyword == "V3")
        port.m_VpdV3 = entry.value;
    else if (entry.keyword == "V4")
        port.m_VpdPortNum = portIdentifier(entry.value);
}

void readVpd(HbaPort& port, const HBAFeatureLogFile& log)
{
    NqdVpdInfo summary{.version = NQD_VPD_INFO_VERSION};
    if (TVNNQDGetVPD(static_cast<int>(port.m_BoardNum), summary) != NQD_OK || summary.modelName[0] == '\0')
        return;
    port.m_VpdPresent = true;
    port.m_VpdPortValid = true;

    std::array<uint8_t, kMaxVpdSize> list{};
    uint32_t rawLength = 0;
    if (const RM_STATUS status = GetVPD(port.m_HbaName, list, rawLength); status != RM_STATUS_OK) {
        log.entry("[InitFeatureList] Failed getting VPD. GetVPD() returned: ", status, " for board: ", port.m_BoardNum);
        return;
    }
    for (const VpdEntry& entry : vpdEntries(list))
        takeVpdEntry(port, entry);
}

} // namespace

bool HbaPort::SetPCIELinkStatusCtlRegs(uint32_t word)
{
    constexpr uint32_t kFirstGeneration = 1;
    constexpr uint32_t kSecondGeneration = 2;
    // The Link Status register, in the upper half of the word.
    constexpr WordField kLinkSpeed{16, 4};
    constexpr WordField kLinkWidth{20, 6};
    const uint32_t speed = kLinkSpeed.of(word);
    const uint32_t width = kLinkWidth.of(word);

    m_PcieLinkWidth = "x" + std::to_string(width);
    if (speed != kFirstGeneration && speed != kSecondGeneration)
        return false;
    m_PcieLinkSpeed = speed == kFirstGeneration ? "2.5 GHz" : "5 GHz";
    return true;
}

std::unique_ptr<HbaPort> readHbaPort(uint32_t board, const NqdBoardRow* row, const HBAFeatureLogFile& log)
{
    auto port = std::make_unique<HbaPort>();
    port->m_BoardNum = board;
    port->m_AdapterFamily = AdapterFamily(static_cast<int>(board));
    TvnGetWwpn(static_cast<int>(board), port->m_HbaName);
    GetSerialNumUsingBoardNum(static_cast<int>(board), port->m_SerialNum);

    readDriverInfo(*port, row, log);
    ReadHbaPciIds(board, port->m_Ids);
    readPciExpressLink(*port);
    port->m_PortType = portTypeOf(port->m_Ids.deviceId);
    if (port->isFcoe())
        readDefaultWwpn(*port, log);
    if (port->isBrisko())
        readPhysicalPortNumber(*port);
    readVpd(*port, log);
    return port;
}

void appendLogText(std::string& line, const HbaPort& port)
{
    line += reportLines({
        {"Board           : ", port.m_BoardNum},
        {"Port Number     : ", port.m_PortNumber},
        {"Port Name       : ", port.m_PortName},
        {"Is Init         : ", port.m_IsInit.load()},
        {"m_DevId         : ", InHex{port.m_Ids.deviceId}},
        {"m_VendorId      : ", InHex{port.m_Ids.vendorId}},
        {"m_SubVendorId   : ", InHex{port.m_Ids.subsystemVendorId}},
        {"m_SubDeviceId   : ", InHex{port.m_Ids.subsystemId}},
        {"m_RevisionId    : ", InHex{port.m_Ids.revisionId}},
        {"m_drvFeatureList: ", InHex{port.m_drvFeatureList}},
        {"m_drvInfoVer    : ", InHex{port.m_drvInfoVer}},
        {"m_drvType       : ", InHex{port.m_drvType}},
        {"m_HbaName       : ", port.m_HbaName},
        {"m_DefaultWWPN   : ", port.m_DefaultWWPN},
        {"Is IBM          : ", port.m_IsIBM},
        {"JXI mode        : ", port.m_JxiMode},
        {"PCI Bus . #     : ", port.m_PciBus},
        {"PCI Func. #     : ", port.m_PciFunc},
        {"VPD Port# (V4)  : ", port.m_VpdPortNum},
        {"VPD SN (SN)     : ", port.m_VpdSerialNum},
        {"VPD Model (V2)  : ", port.m_VpdModel},
        {"m_PortType       : ", InHex{static_cast<uint8_t>(port.m_PortType)}},
    });
}

} // namespace rized
