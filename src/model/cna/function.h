// The PCI functions of a converged adapter: NIC, iSCSI and FCoE.
#pragma once

#include "cnatree/nic.h"
#include "model/adapter_base.h"
#include "model/cna/property_cache.h"
#include "model/debug_log.h"
#include "platform/chips.h"

#include <rized/attribute_ids.h>

#include <string>
#include <vector>

namespace rized {

class CnaAdapter;
class CnaPort;
struct HbaPort;

struct CnaNicProperties {
    std::string IfName;
    uint32_t MinBitsPerSecond = 0; ///< in units of 100 Mbit/s
    uint32_t MaxBitsPerSecond = 0;
    uint32_t MTUSize = 1500;
    MalBool SRIOVState = kMalFalse;
    MalBool VEPAState = kMalFalse;
    bool isRoCE = false;
    bool fullyRead = false; ///< `CIM` and `boot` have been read
    MalCim CIM;
    MalNetworkBootConfiguration boot{.NetworkBootState = kMalTrue};
};

struct CnaIscsiProperties {
    uint32_t portSpeedCode = 0;
    uint32_t maxSpeedCode = 0;
    std::string maxSpeedText = "10 GBit/sec";
    uint32_t LDTO = 0;
    uint32_t DefaultETO = 90;
    uint32_t MaxCDBLength = 16;
    uint32_t ActivePort = 0;
    MalBool iSCSIBIOSEnable = kMalTrue;
};

/// A read that fails changes none of these.
struct CnaFunctionProperties {
    uint32_t PortNumber = kUnknownNumber;
    PciIds ids; ///< zero until they have been read
    uint32_t BusNumber = 0;
    uint16_t DeviceNumber = 0;
    uint16_t FunctionNumber = 0;

    // NIC and iSCSI functions only.
    MalDriver Driver;
    MalvNIC vNIC;
    MalMacBytes identityMac{};
    std::string permanentMacText;
    std::string currentMacText;
    uint32_t logicalLinkStatus = 0;
    uint32_t MaxMTUSize = 8342;
    std::string portSpeedText = kMalNotAvailable;

    CnaNicProperties nic;
    CnaIscsiProperties iscsi;
};

/// Where a function is in the model. Discovery settles this, and no refresh changes it.
struct CnaFunctionPlace {
    HBA_NAME name{};
    uint32_t board = kUnknownNumber; ///< an iSCSI function has none: its logical HBAs do
    uint32_t InstanceNumber = kUnknownNumber;
    uint32_t PortName = kUnknownNumber; ///< the identifier of `port`
    std::string SerialNumber;
    CnaPort* port = nullptr; ///< null when no port has the function's port number
    CnaAdapter* adapter = nullptr;
};

enum class PropertyRead {
    Discovery, ///< what identifies a NIC function, which is much quicker
    Full,
};

class CnaFunction {
public:
    CnaFunction(const CnaFunction&) = delete;
    CnaFunction& operator=(const CnaFunction&) = delete;
    virtual ~CnaFunction() = default;

    /// An RM_PROTOCOL_ value.
    virtual uint32_t GetCNAType() const = 0;

    /// The function's node in the tree; for an FCoE function, that of its port.
    QunaTag GetHandle() const { return tag_; }

    PropertyCache<CnaFunctionProperties>::Snapshot properties() const { return properties_.get(); }

    virtual RM_STATUS GetProps(PropertyRead read) = 0;
    virtual RM_STATUS UpdateLogicalLinkStatus() = 0;

    /// Asks the adapter afresh.
    virtual bool isLinkUp();

    /// Fills as much of the room as configuration space has, with host-order words.
    virtual RM_STATUS ReadPCIRegisters(ByteSpan room) const = 0;
    virtual RM_STATUS EraseConfig() const = 0;

    CnaFunctionPlace place;

protected:
    CnaFunction(QunaTag tag, const HBAFeatureLogFile& log) : tag_{tag}, log_{log} {}

    RM_STATUS dumpPciConfig(std::string_view className, std::string_view action, ByteSpan room) const;
    RM_STATUS storeLinkStatus(RM_STATUS (*read)(QunaTag, std::string&));

    QunaTag tag_;
    const HBAFeatureLogFile& log_;
    PropertyCache<CnaFunctionProperties> properties_;
};

class NIC final : public CnaFunction {
public:
    NIC(QunaTag tag, const HBAFeatureLogFile& log) : CnaFunction{tag, log} {}

    uint32_t GetCNAType() const override { return properties()->nic.isRoCE ? RM_PROTOCOL_NIC_ROCE : RM_PROTOCOL_NIC; }
    RM_STATUS GetProps(PropertyRead read) override;
    RM_STATUS UpdateLogicalLinkStatus() override;
    RM_STATUS ReadPCIRegisters(ByteSpan room) const override;
    RM_STATUS EraseConfig() const override;
};

/// One initiator of an iSCSI function. Its name is the function's, with its instance number in byte 6.
struct iSCSILogicalHBA {
    QunaTag tag = 0;
    uint32_t InstanceNumber = kUnknownNumber;
    HBA_NAME name{};
    uint32_t board = kUnknownNumber;
};

class iSCSI final : public CnaFunction {
public:
    iSCSI(QunaTag tag, const HBAFeatureLogFile& log) : CnaFunction{tag, log} {}

    uint32_t GetCNAType() const override { return RM_PROTOCOL_ISCSI; }
    RM_STATUS GetProps(PropertyRead read) override;
    RM_STATUS UpdateLogicalLinkStatus() override;
    RM_STATUS ReadPCIRegisters(ByteSpan room) const override;
    RM_STATUS EraseConfig() const override;

    std::vector<iSCSILogicalHBA> logicalHbas;
};

/// The Fibre Channel driver runs this function, so the tree knows only its port.
class FCoE final : public CnaFunction {
public:
    FCoE(const HbaPort& board, QunaTag portTag, const HBAFeatureLogFile& log);

    uint32_t GetCNAType() const override { return RM_PROTOCOL_FCOE; }

    /// Waits for the port semaphore.
    RM_STATUS GetProps(PropertyRead read) override;
    RM_STATUS UpdateLogicalLinkStatus() override { return GetProps(PropertyRead::Discovery); }
    bool isLinkUp() override;
    RM_STATUS ReadPCIRegisters(ByteSpan room) const override;
    RM_STATUS EraseConfig() const override;
};

} // namespace rized
