// A Fibre Channel adapter: the ports that share a PCI bus and a serial number.
#pragma once

#include "model/adapter_base.h"
#include "model/fc/hba_port.h"

#include <span>

namespace rized {

class HbaAdapter final : public AdapterBase {
public:
    /// Adopts the ports, which are in their sort order, and names them.
    explicit HbaAdapter(std::vector<HbaPort*> ports);

    std::string serialNumber() const override { return serialNumber_; }

    /// The port of PCI function 0, if there is one.
    const HbaPort* primaryPort() const { return primaryPort_; }

private:
    bool canShareAsic() const override;
    void makeUpSerialNumber() override;
    std::string joinedPortNames() const override;
    uint32_t primaryPortNumber() const override { return primaryPort_ != nullptr ? primaryPort_->m_PortName : 0; }

    void namePorts();

    std::vector<HbaPort*> ports_;
    std::string serialNumber_;
    const HbaPort* primaryPort_ = nullptr;
};

/// Gathers the ports, which are in their sort order, into adapters and those into ASICs. FCoE functions join none.
std::vector<std::unique_ptr<HbaAdapter>> InitHBAMgmt(std::span<HbaPort* const> ports);

} // namespace rized
