// A physical port of a converged adapter.
#pragma once

#include "cnatree/base_t.h"
#include "cnatree/port.h"
#include "model/adapter_base.h"
#include "model/cna/link_texts.h"
#include "model/cna/property_cache.h"
#include "model/debug_log.h"

#include <rized/converged.h>
#include <rized/diagnostics.h>

#include <functional>
#include <string>
#include <vector>

namespace rized {

class CnaAdapter;
class CnaFunction;

/// A read that fails changes none of these.
struct CnaPortProperties {
    uint32_t PortNumber = kUnknownNumber;
    std::string PortName;
    uint32_t identifier = kUnknownNumber; ///< PortName as a number
    std::string interfaceName;
    HBA_NAME FCoEWWPN{};
    MalBool PortState = kMalTrue;
    MalBool BeaconState = kMalFalse;
    uint32_t physicalLinkStatus = 0;
    uint32_t fcoePortState = 0; ///< as the HBA API reports it for the port's FCoE function
    MalPhyPortSpeedSettings speed;

    // Zero unless the port is 10GBASE-T.
    Mal10GBaseTAttributes phy;
    Mal10GBaseTStatistics phyCounters;

    InterfaceType interfaceType() const { return MapInterfaceType(interfaceName); }

    bool is10GBaseT() const
    {
        return interfaceType() == InterfaceType::BaseT10G || interfaceType() == InterfaceType::BaseT1G;
    }
};

/// Where a port is in the model. Discovery settles this, and no refresh changes it.
struct CnaPortPlace {
    uint32_t InstanceNumber = kUnknownNumber;
    std::string SerialNumber;
    CnaAdapter* adapter = nullptr;
    std::vector<CnaFunction*> functions; ///< in the order of discovery
    uint32_t nicCount = 0;
    uint32_t iscsiCount = 0;
    uint32_t fcoeCount = 0;

    // From the board of the port's FCoE function.
    uint32_t board = kUnknownNumber;
    std::string model;
};

class CnaPort {
public:
    CnaPort(QunaTag tag, const HBAFeatureLogFile& log) : tag_{tag}, log_{log} {}

    QunaTag GetHandle() const { return tag_; }
    PropertyCache<CnaPortProperties>::Snapshot properties() const { return properties_.get(); }

    RM_STATUS GetProps();
    RM_STATUS UpdatePhysicalLinkStatus();
    void setFcoePortState(uint32_t state);
    void setFcoeName(HBA_NAME name);

    // These go to the adapter and leave the cached properties alone.
    RM_BEACON_STATE GetBeaconing() const;
    RM_STATUS SetBeaconing(RM_BEACON_STATE state) const;
    RM_STATUS GetTxThrottle(uint32_t& throttle) const;
    RM_STATUS SetTxThrottle(uint32_t throttle) const;
    /// `file` is the one that the record names.
    RM_STATUS SetVNTagConfigInfo(const rmvntagconfigInfo& config, uint32_t pciFunction, const FileToRead& file) const;
    RM_STATUS SetPhyPortSpeed(std::string_view speed, RM_PHY_SPEED_MODE mode, int cableLength) const;
    RM_STATUS EraseConfig() const;

    // The tests, in port_diagnostics.cpp. Each runs on the calling thread and reports through `results`.

    struct LoopbackRequest {
        RM_DIAG_TEST test;
        uint32_t cycles;
        uint32_t stopOnErrors;
        uint32_t infinite;
        std::span<char, 8> pattern; ///< a text; one of fewer than three characters is filled up in place
    };

    /// RM_STATUS_OK when the last run passed, else RM_STATUS_ERROR.
    RM_STATUS CNALoopback(const LoopbackRequest& request, rm_diag_results& results) const;
    RM_STATUS CNAMDIOSelfTest(rm_diag_results& results) const;
    RM_STATUS CNATDRTest(rm_diag_results& results, _RM_TDR_RESULTS& cable) const;

    CnaPortPlace place;

private:
    RM_STATUS readIdentity();
    RM_STATUS readBaseTPhy();
    void readSpeedSettings();
    void logFailedRead(std::string_view reader, RM_STATUS status) const;
    RM_STATUS logIfFailed(std::string_view message, RM_STATUS status) const;

    QunaTag tag_;
    const HBAFeatureLogFile& log_;
    PropertyCache<CnaPortProperties> properties_;
};

/// Runs an erase action that takes effect at the next restart, so that success is RM_STATUS_REBOOT_REQUIRED.
RM_STATUS eraseForRestart(QunaTag node, std::string_view action);

} // namespace rized
