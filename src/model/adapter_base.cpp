// Grouping adapters into ASICs by their primary port numbers, and the number that a port's name, a letter or digits,
// stands for.
#include "model/adapter_base.h"

#include "model/convert.h"

#include <algorithm>
#include <map>

namespace rized {

void AdapterBase::groupByAsic(std::span<AdapterBase* const> adapters)
{
    if (adapters.size() < 2)
        return;

    // The adapters of one ASIC by primary port number; equal numbers stay in the order of discovery.
    using AsicContainerBase = std::multimap<uint32_t, AdapterBase*>;
    std::map<std::string, AsicContainerBase> containers;

    for (AdapterBase* adapter : adapters) {
        if (!adapter->canShareAsic())
            continue;
        const std::string serial = adapter->serialNumber();
        const auto isTwin = [&](const AdapterBase* other) {
            return other != adapter && other->serialNumber() == serial;
        };
        if (isMissingText(serial)) {
            adapter->makeUpSerialNumber();
        } else if (std::ranges::any_of(adapters, isTwin)) {
            adapter->portList_ = adapter->joinedPortNames();
            containers[serial].emplace(adapter->primaryPortNumber(), adapter);
        }
    }

    for (const auto& [serial, container] : containers) {
        uint32_t position = 0;
        for (const auto& [primaryPort, adapter] : container)
            adapter->asicPosition_ = ++position;
    }
}

uint32_t portIdentifier(const std::string& portName)
{
    if (!portName.empty() && portName.front() >= 'A' && portName.front() <= 'Z')
        return static_cast<uint32_t>(portName.front());
    return Convert::StringToInt32(portName);
}

} // namespace rized
