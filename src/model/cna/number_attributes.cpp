// The attributes of converged functions that are numbers.

#include "model/cna/attribute_table.h"
#include "model/cna/attributes.h"
#include "model/feature_list.h"

namespace rized {
namespace {

using namespace attribute_table;

using Number = Answer<uint32_t>;
using Phy = Mal10GBaseTAttributes;
using PhyCounters = Mal10GBaseTStatistics;

template <auto Field>
Number number(const Source& source)
{
    return uint32_t{source[Field]};
}

template <const DiagStatusField& Field>
Number phyStatus(const Source& source)
{
    return Field.of(source.port.phy.DiagStatus);
}

template <auto High, auto Low>
Answer<uint64_t> joined(const Source& source)
{
    return uint64_t{source[High]} << 32U | source[Low];
}

Number protocol(const Source& source)
{
    return source.function.GetCNAType();
}

Number functionsOfItsKind(const Source& source)
{
    const CnaAdapter& adapter = *source.function.place.adapter;
    return static_cast<uint32_t>(source.is(kIscsi) ? adapter.iscsiFunctions().size() : adapter.nicFunctions().size());
}

Number instance(const Source& source)
{
    const CnaFunctionPlace& place = source.function.place;
    return source.is(kFcoe) ? place.port->place.InstanceNumber : place.InstanceNumber;
}

Number physicalPort(const Source& source)
{
    return source.is(kFcoe) ? source.port.identifier : source.function.place.PortName;
}

Number firmwareStatus(const Source& source)
{
    return source.adapter.FirmwareStatus();
}

Number unsupported(const Source& /*source*/)
{
    return Number::none(RM_STATUS_ERROR_COMMAND_UNSUPPORTED);
}

Number chipTemperature(const Source& source)
{
    if (source.adapter.m_Generation == CnaGeneration::Istrelmoor)
        return unsupported(source);
    return source.adapter.controller.WavebreakerOnDieTemperature & 0xFFU;
}

/// In the layout of RM_ATTR_TEMPERATURE. The PHY reports no thresholds, so they are fixed here.
Number phyTemperature(const Source& source)
{
    constexpr uint32_t kThresholds = 105U << RM_TEMPERATURE_WARNING_SHIFT | 110U << RM_TEMPERATURE_CRITICAL_SHIFT;
    const uint32_t degrees = source.port.phy.Temperature;
    return degrees != 0 ? degrees | kThresholds : 0;
}

Number advertisedSpeeds(const Source& source)
{
    // RM_ATTR_ADVERTISED_SPEEDS has them in its top three bits.
    constexpr WordField kAdvertises100M{31};
    constexpr WordField kAdvertises1G{30};
    constexpr WordField kAdvertises10G{29};
    const uint32_t status = source.port.phy.DiagStatus;
    return kAdvertises100M.place(diag_status::Advert100BaseT.of(status)) |
           kAdvertises1G.place(diag_status::Advert1000BaseT.of(status)) |
           kAdvertises10G.place(diag_status::Advert10GBaseT.of(status));
}

Number supportedSpeed(const Source& source)
{
    return source.is(kIscsi) ? source.own.iscsi.maxSpeedCode : HBA_PORTSPEED_10GBIT;
}

uint32_t ownLinkState(const Source& source)
{
    return source.is(kFcoe) ? source.port.fcoePortState : source.own.logicalLinkStatus;
}

Number functionState(const Source& source)
{
    return source.port.PortState == kMalFalse ? uint32_t{RM_PORTSTATE_DISABLED} : ownLinkState(source);
}

/// A port that is shared between functions can report its link as down while one of them has it up.
bool someFunctionIsUp(const Source& source)
{
    const CnaPort& port = *source.function.place.port;
    const bool isUp = ownLinkState(source) == HBA_PORTSTATE_ONLINE;
    if (port.place.nicCount > 1)
        return isUp || source.manager.isLinkUpOnAnySiblingPortFuncs(port);
    if (source.is(kFcoe))
        return isUp;
    return source.is(kNic) && port.place.fcoeCount > 0 && !isUp && source.manager.isLinkUpOnAnySiblingPortFuncs(port);
}

Number physicalPortState(const Source& source)
{
    if (source.port.PortState == kMalFalse)
        return uint32_t{RM_PORTSTATE_DISABLED};
    const uint32_t link = source.port.physicalLinkStatus;
    return link == HBA_PORTSTATE_ONLINE || someFunctionIsUp(source) ? HBA_PORTSTATE_ONLINE : link;
}

Number cableLength(const Source& source)
{
    constexpr uint32_t kNoDirectAttachCable = 0xFFFFFFFF;
    switch (source.port.interfaceType()) {
    case InterfaceType::Unknown:
    case InterfaceType::Qsfp:
        return Number::none(RM_STATUS_OK);
    case InterfaceType::Sfp:
    case InterfaceType::SfpPlus:
        return source.port.speed.DACCableLength;
    default:
        return kNoDirectAttachCable;
    }
}

Number interfaceType(const Source& source)
{
    if (source.port.interfaceName.empty())
        return Number::none(RM_STATUS_ERROR);
    return static_cast<uint32_t>(source.port.interfaceType());
}

Number sriovState(const Source& source)
{
    if (source.own.nic.SRIOVState == kMalUnknown || !gMainFeatureList.IsSriovSupportedByOs())
        return Number::none(RM_STATUS_ERROR_NOT_SUPPORTED);
    return source.own.nic.SRIOVState;
}

constexpr auto kNumbers = std::to_array<Row<uint32_t>>({
    {RM_ATTR_VENDOR_ID, kEthernet, number<&PciIds::vendorId>},
    {RM_ATTR_NUMBER_OF_PORTS, kEthernet, functionsOfItsKind},
    {RM_ATTR_DEVICE_ID, kEthernet, number<&PciIds::deviceId>},
    {RM_ATTR_ADAPTER_FAMILY, kEthernet, number<&PciIds::deviceId>},
    {RM_ATTR_BOOT_STATE, kNic, number<&MalNetworkBootConfiguration::NetworkBootState>},
    {RM_ATTR_TEMPERATURE, kAll, chipTemperature},
    {RM_ATTR_PCI_BUS, kEthernet, number<&CnaFunctionProperties::BusNumber>},
    {RM_ATTR_PROTOCOL, kAll, protocol},
    {RM_ATTR_SUBSYSTEM_ID, kEthernet, number<&PciIds::subsystemId>},
    {RM_ATTR_INSTANCE, kAll, instance},
    {RM_ATTR_PHYSICAL_PORT, kAll, physicalPort},
    {RM_ATTR_PCI_FUNCTION, kEthernet, number<&CnaFunctionProperties::FunctionNumber>},
    {RM_ATTR_SUBSYSTEM_VENDOR_ID, kEthernet, number<&PciIds::subsystemVendorId>},
    {RM_ATTR_FIRMWARE_STATUS, kAll, firmwareStatus},
    {RM_ATTR_MAX_SUPPORTED_CONTROLLER, kNic, number<&MalWQProperties::MaxSupportedController>},
    {RM_ATTR_VNTAG_STATE, kAll, unsupported},
    {RM_ATTR_PCI_REVISION, kAll, number<&PciIds::revisionId>},
    {RM_ATTR_PORT_STATE, kAll, functionState},
    {RM_ATTR_SUPPORTED_SPEED, kEthernet, supportedSpeed, RM_STATUS_ERROR},
    {RM_ATTR_MAX_MTU, kEthernet, number<&CnaFunctionProperties::MaxMTUSize>},
    {RM_ATTR_LINK_DOWN_TIMEOUT, kIscsi, number<&CnaIscsiProperties::LDTO>, RM_STATUS_ERROR},
    {RM_ATTR_DEFAULT_EXTENDED_TIMEOUT, kIscsi, number<&CnaIscsiProperties::DefaultETO>, RM_STATUS_ERROR},
    {RM_ATTR_PORT_PROTOCOL, kAll, protocol},
    {RM_ATTR_MAX_CDB_LENGTH, kIscsi, number<&CnaIscsiProperties::MaxCDBLength>, RM_STATUS_ERROR},
    {RM_ATTR_PHYSICAL_PORT_STATE, kAll, physicalPortState},
    {RM_ATTR_MTU, kNic, number<&CnaNicProperties::MTUSize>},
    {RM_ATTR_VNIC_ENABLED, kEthernet, number<&MalvNIC::vNICEnabled>},
    {RM_ATTR_VNIC_OUTER_VLAN, kEthernet, number<&MalvNIC::OuterVLANID>},
    {RM_ATTR_AUTONEG_STATUS, kAll, phyStatus<diag_status::AutoNegStatus>},
    {RM_ATTR_ADVERTISED_SPEEDS, kAll, advertisedSpeeds},
    {RM_ATTR_ESTIMATED_CABLE_LENGTH, kAll, phyStatus<diag_status::EstimatedLength>},
    {RM_ATTR_PHY_TEMPERATURE, kAll, phyTemperature},
    {RM_ATTR_PAIR_A_SNR, kAll, number<&Phy::PairASNR>},
    {RM_ATTR_PAIR_B_SNR, kAll, number<&Phy::PairBSNR>},
    {RM_ATTR_PAIR_C_SNR, kAll, number<&Phy::PairCSNR>},
    {RM_ATTR_PAIR_D_SNR, kAll, number<&Phy::PairDSNR>},
    {RM_ATTR_PAIR_A_MSE, kAll, number<&Phy::AverageMSEPairA>},
    {RM_ATTR_PAIR_B_MSE, kAll, number<&Phy::AverageMSEPairB>},
    {RM_ATTR_PAIR_C_MSE, kAll, number<&Phy::AverageMSEPairC>},
    {RM_ATTR_PAIR_D_MSE, kAll, number<&Phy::AverageMSEPairD>},
    {RM_ATTR_NVP, kAll, number<&Phy::NVPValue>},
    {RM_ATTR_AUTONEG_ABILITY, kAll, phyStatus<diag_status::AutoNegAbility>},
    {RM_ATTR_PARTNER_AUTONEG_ABILITY, kAll, phyStatus<diag_status::LinkPartnerAutoNegAbility>},
    {RM_ATTR_SPEED_MODE, kAll, number<&MalPhyPortSpeedSettings::Mode>},
    {RM_ATTR_DAC_CABLE_LENGTH, kAll, cableLength},
    {RM_ATTR_INTERFACE_TYPE, kAll, interfaceType},
    {RM_ATTR_SRIOV_STATE, kNic, sriovState, RM_STATUS_ERROR_NOT_SUPPORTED},
    {RM_ATTR_ISCSI_BOOT_BIOS, kIscsi, number<&CnaIscsiProperties::iSCSIBIOSEnable>, RM_STATUS_ERROR},
    {RM_ATTR_PHY_LINK_DOWN_REASON, kAll, number<&Phy::PhyLinkDownReason>},
    {RM_ATTR_VEPA_STATE, kNic, number<&CnaNicProperties::VEPAState>},
    {RM_ATTR_STAT_MDI_PLL_EVENTS, kAll, number<&PhyCounters::MDIPLLEventCounter>},
    {RM_ATTR_STAT_MDI_LINK_UP_TIME, kAll, number<&PhyCounters::MDILinkUpTimeCounter>},
    {RM_ATTR_STAT_EMI_EVENTS, kAll, number<&PhyCounters::EMIEventCounter>},
    {RM_ATTR_STAT_PHY_FRAMES, kAll, number<&PhyCounters::PHYFrameCounter>},
    {RM_ATTR_STAT_MDI_CRC8_ERRORS, kAll, number<&PhyCounters::MDICRC8Counter>},
});

constexpr auto kLongNumbers = std::to_array<Row<uint64_t>>({
    {RM_ATTR_TIME_SINCE_LINK, kAll, joined<&Phy::TimeSinceLinkHigh, &Phy::TimeSinceLinkLow>},
    {RM_ATTR_LDPC_FRAMES, kAll, joined<&Phy::LDPCFrameHigh, &Phy::LDPCFrameLow>},
    {RM_ATTR_PHY_CRC8_ERRORS, kAll, joined<&Phy::PHYCRC8High, &Phy::PHYCRC8Low>},
});

template <typename Value>
RM_STATUS deliver(const Answer<Value>& answer, Value& value)
{
    if (answer.value)
        value = *answer.value;
    return answer.status;
}

} // namespace

RM_STATUS GetCNAAttrInt32(const CTvnCNAMgmt& manager, HBA_NAME name, uint32_t id, uint32_t& value)
{
    return deliver(lookUp(kNumbers, manager, name, id), value);
}

RM_STATUS GetCNAAttrInt64(const CTvnCNAMgmt& manager, HBA_NAME name, uint32_t id, uint64_t& value)
{
    return deliver(lookUp(kLongNumbers, manager, name, id), value);
}

} // namespace rized
