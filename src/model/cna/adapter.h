// A converged adapter: one controller of the management tree, with the ports and functions that it owns.
#pragma once

#include "cnatree/controller.h"
#include "model/adapter_base.h"
#include "model/cna/function.h"
#include "model/cna/port.h"

#include <rized/converged.h>

#include <memory>
#include <span>
#include <vector>

namespace rized {

class CnaRegistry;

/// The digit by which adapters name their chip. One that is not listed here is kept as it came.
enum class CnaGeneration : char { Brisko = '0', Istrelmoor = '2', Nerith = '3', Osvanda = '4' };

struct CnaAdapterProperties {
    /// As last read, but for the description, model and serial number, which the VPD may know better.
    MalWQProperties controller;
    CnaGeneration m_Generation = CnaGeneration::Istrelmoor;
    bool m_GenerationSet = false;
    bool m_PCIeTextsFrozen = false; ///< discovery found the link's speed and width, and a refresh keeps them

    /// The value of RM_ATTR_FIRMWARE_STATUS.
    uint32_t FirmwareStatus() const;
};

class CnaAdapter final : public AdapterBase {
public:
    CnaAdapter(QunaTag tag, const HBAFeatureLogFile& log) : m_WavebreakerTag{tag}, log_{log} {}

    QunaTag GetHandle() const { return m_WavebreakerTag; }
    PropertyCache<CnaAdapterProperties>::Snapshot properties() const { return properties_.get(); }
    std::string serialNumber() const override { return properties()->controller.SerialNumber; }

    CnaGeneration generation() const { return properties()->m_Generation; }
    bool isNerithOrLater() const;
    bool isBrisko() const { return m_IsBrisko; }
    bool isOsvanda() const { return m_IsOsvanda; }

    /// By port identifier.
    std::span<const std::unique_ptr<CnaPort>> GetPortList() const { return m_PortList; }

    // In the order of discovery.
    std::span<const std::unique_ptr<NIC>> nicFunctions() const { return m_NICList; }
    std::span<const std::unique_ptr<iSCSI>> iscsiFunctions() const { return m_iSCSIList; }
    std::span<const std::unique_ptr<FCoE>> fcoeFunctions() const { return m_FCoEList; }

    size_t logicalHbaCount() const;

    /// Null when the adapter shows none.
    const CnaFunction* function0() const { return m_Function0; }

    /// RM_STATUS_ERROR for a controller that is dead.
    RM_STATUS GetProps();

    /// Discovers the ports and functions, and registers the functions. An FCoE function is one of `boards`. What cannot
    /// be read is logged and done without. Runs once, after the first GetProps. (discovery.cpp)
    void Init(CnaRegistry& registry, std::span<HbaPort* const> boards);

    /// Writes all that is known of the adapter to the debug log. (report.cpp)
    void WriteDebug() const;

    // These go to the adapter. (adapter_settings.cpp)
    RM_STATUS GetEventLogs(_RM_CNA_EVENT_LOG& log) const;
    RM_STATUS ClearEventLogs() const;
    RM_STATUS GetAdapterPersonalityInfo(RM_PersonalityInfo& info) const;
    RM_STATUS ChangeAdapterPersonality(std::string_view personality) const;
    RM_STATUS EraseConfig() const;

private:
    bool canShareAsic() const override { return true; }
    void makeUpSerialNumber() override;
    std::string joinedPortNames() const override;
    uint32_t primaryPortNumber() const override { return m_Function0 != nullptr ? m_Function0->place.PortName : 0; }

    void InitPhysicalPortMgmt();
    void InitiSCSIMgmt(CnaRegistry& registry);
    void InitNICMgmt(CnaRegistry& registry);
    void InitFCoEMgmt(CnaRegistry& registry, std::span<HbaPort* const> boards);

    RM_STATUS readNewFunction(CnaFunction& function, size_t instance, PropertyRead read);
    void discoverLogicalHbas(iSCSI& function, CnaRegistry& registry);
    void addFcoeFunction(HbaPort& board, CnaPort& port, CnaRegistry& registry);
    void attachToPort(CnaFunction& function, uint32_t CnaPortPlace::*count);
    void mergeVpd(CnaFunction& function, std::string_view step, std::string_view kind);
    void learnFrom(const CnaFunction& function);
    void learnFromNic(const NIC& function);

    QunaTag m_WavebreakerTag;
    const HBAFeatureLogFile& log_;
    PropertyCache<CnaAdapterProperties> properties_;

    // Discovery settles the rest.
    std::vector<std::unique_ptr<CnaPort>> m_PortList;
    std::vector<std::unique_ptr<NIC>> m_NICList;
    std::vector<std::unique_ptr<iSCSI>> m_iSCSIList;
    std::vector<std::unique_ptr<FCoE>> m_FCoEList;
    const CnaFunction* m_Function0 = nullptr;
    MalMacBytes m_BaseMAC{}; ///< the lowest address of a NIC function
    bool m_IsBrisko = false;
    bool m_IsOsvanda = false;
};

/// Whether the text stands for no serial number at all, so that any source may supply one.
bool isUnsetSerialNumber(std::string_view serialNumber);

} // namespace rized
