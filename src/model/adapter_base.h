// What Fibre Channel and converged adapters have in common: several of them can be the parts of one ASIC.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rized {

/// One PCI adapter.
class AdapterBase {
public:
    AdapterBase() = default;
    AdapterBase(const AdapterBase&) = delete;
    AdapterBase& operator=(const AdapterBase&) = delete;
    virtual ~AdapterBase() = default;

    virtual std::string serialNumber() const = 0;

    /// The names of the adapter's ports in a row, such as "AB"; empty unless it shares an ASIC.
    const std::string& portList() const { return portList_; }

    /// The adapter's place on its ASIC, from 1; 0 unless it shares one.
    uint32_t asicPosition() const { return asicPosition_; }

    /// Finds the adapters that share a serial number, and with it an ASIC, and numbers them. Where there are several
    /// adapters to tell apart, one that reports no serial number gets a made-up one.
    template <typename Adapter>
    static void groupByAsic(const std::vector<std::unique_ptr<Adapter>>& adapters)
    {
        std::vector<AdapterBase*> all;
        all.reserve(adapters.size());
        for (const auto& adapter : adapters)
            all.push_back(adapter.get());
        groupByAsic(all);
    }

private:
    static void groupByAsic(std::span<AdapterBase* const> adapters);

    virtual bool canShareAsic() const = 0;
    virtual void makeUpSerialNumber() = 0;
    virtual std::string joinedPortNames() const = 0;

    /// The identifier of the port of PCI function 0. It orders the adapters of an ASIC.
    virtual uint32_t primaryPortNumber() const = 0;

    std::string portList_;
    uint32_t asicPosition_ = 0;
};

/// Begins a made-up serial number.
inline constexpr const char* kMadeUpSerialPrefix = "TSN-";

/// Stands for a port number, port identifier or board number that is not known.
inline constexpr uint32_t kUnknownNumber = 0xFFFFFFFF;

/// The identifier of a port with this name: the character code of a capital letter (A is 65), else the number.
uint32_t portIdentifier(const std::string& portName);

} // namespace rized
