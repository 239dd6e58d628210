// Gathering ports into adapters, naming their ports, and making up a serial number where the boards have none.
#include "model/fc/hba_adapter.h"

#include "access/jxi_config/settings.h"
#include "access/pci_config.h"
#include "base/text.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace rized {
namespace {

bool isLetter(uint32_t code)
{
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

/// Gives a Brisko port the character that its adapter has for it, if that is a letter or a digit.
void nameBriskoPort(HbaPort& port, uint8_t character)
{
    if (isLetter(character))
        port.m_PortName = character;
    else if (character >= '0' && character <= '9')
        port.m_PortName = character - '0';
    else
        port.m_PortName = port.m_PortNumber;
    port.m_VpdPortNum = port.m_PortName;
    port.m_VpdPortValid = true;
}

} // namespace

HbaAdapter::HbaAdapter(std::vector<HbaPort*> ports)
    : ports_{std::move(ports)}, serialNumber_{ports_.front()->m_SerialNum}
{
    namePorts();
    for (HbaPort* port : ports_) {
        port->m_Adapter = this;
        if (port->m_PciFunc == 0)
            primaryPort_ = port;
    }
}

void HbaAdapter::namePorts()
{
    std::array<uint8_t, 4> names{};
    if (ports_.front()->isBrisko())
        JXI_CFG_GetPortName(ports_.front()->m_BoardNum, names);

    for (uint32_t index = 0; index < ports_.size(); ++index) {
        HbaPort& port = *ports_[index];
        if (!port.isBrisko()) {
            port.m_PortName = index;
            port.m_PortNumber = index;
        } else if (index < names.size()) {
            nameBriskoPort(port, names[index]);
        }
    }
}

bool HbaAdapter::canShareAsic() const
{
    return std::ranges::any_of(ports_, &HbaPort::isBrisko);
}

void HbaAdapter::makeUpSerialNumber()
{
    if (primaryPort_ == nullptr)
        return;
    const ByteView ieeeAddress = ByteView{primaryPort_->m_HbaName.bytes}.subspan(2);
    serialNumber_ = kMadeUpSerialPrefix + toHex(ieeeAddress, LetterCase::Lower);
}

std::string HbaAdapter::joinedPortNames() const
{
    std::string names;
    for (const HbaPort* port : ports_) {
        if (isLetter(port->m_PortName))
            names += static_cast<char>(port->m_PortName);
        else
            names += std::to_string(port->m_PortName);
    }
    return names;
}

std::vector<std::unique_ptr<HbaAdapter>> InitHBAMgmt(std::span<HbaPort* const> ports)
{
    using Place = std::tuple<uint32_t, uint32_t, std::string>; // PCI domain, bus, serial number
    std::map<Place, size_t> groupAt;
    std::vector<std::vector<HbaPort*>> groups;
    for (HbaPort* port : ports) {
        if (port->isFcoe())
            continue;
        const uint32_t domain = GetDomainNumber(port->m_HbaName);
        const Place place{domain == kNoPciDomain ? 0 : domain, port->m_PciBus, port->m_SerialNum};
        const auto [entry, isNew] = groupAt.try_emplace(place, groups.size());
        if (isNew)
            groups.emplace_back();
        groups[entry->second].push_back(port);
    }

    std::vector<std::unique_ptr<HbaAdapter>> adapters;
    adapters.reserve(groups.size());
    for (std::vector<HbaPort*>& group : groups)
        adapters.push_back(std::make_unique<HbaAdapter>(std::move(group)));
    AdapterBase::groupByAsic(adapters);
    return adapters;
}

} // namespace rized
