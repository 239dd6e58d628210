// Reading a controller's properties, keeping the texts that have settled, and making up a serial number where the
// controller gives none.
#include "model/cna/adapter.h"

#include "base/text.h"

#include <rized/status.h>

#include <algorithm>

namespace rized {
namespace {

struct FirmwareState {
    std::string_view text;
    uint32_t code;
};

constexpr uint32_t kOtherFirmwareState = 2;
constexpr auto kFirmwareStates = std::to_array<FirmwareState>({
    {"Ready", 1},
    {"Working", 3},
    {"Degraded", 4},
    {"Critical", 5},
    {"Failed", 6},
});

std::string bestSerialNumber(const MalWQProperties& controller)
{
    for (const std::string* text :
         {&controller.SerialNumber, &controller.OEMSerialNumber, &controller.TavrinSerialNumber}) {
        if (!text->empty() && *text != "N/A" && *text != "n/a")
            return *text;
    }
    return "N/A";
}

/// Carries over what an earlier read, or the VPD, has settled.
void keepSettledTexts(const CnaAdapterProperties& cached, MalWQProperties& fresh)
{
    const MalWQProperties& known = cached.controller;
    if (!known.Description.empty())
        fresh.Description = known.Description;
    if (!known.ModelNumber.empty())
        fresh.ModelNumber = known.ModelNumber;
    fresh.SerialNumber = isUnsetSerialNumber(known.SerialNumber) ? bestSerialNumber(fresh) : known.SerialNumber;
    if (cached.m_PCIeTextsFrozen) {
        fresh.PCIExpressLinkSpeed = known.PCIExpressLinkSpeed;
        fresh.PCIExpressBusWidth = known.PCIExpressBusWidth;
    }
}

/// The Fibre Channel side of the adapter has the last word on its model.
void preferModelOfBoards(std::span<const std::unique_ptr<CnaPort>> ports, std::string& model)
{
    const auto port = std::ranges::find_if(
        ports, [&](const auto& each) { return !each->place.model.empty() && each->place.model != model; });
    if (port != ports.end())
        model = (*port)->place.model;
}

void takeGenerationFromDescription(CnaAdapterProperties& cached)
{
    constexpr std::string_view kMarker = "Wavebreaker ";
    const std::string& description = cached.controller.Description;
    const size_t at = description.find(kMarker);
    if (at == std::string::npos)
        return;
    cached.m_GenerationSet = true;
    if (at + kMarker.size() < description.size())
        cached.m_Generation = static_cast<CnaGeneration>(description[at + kMarker.size()]);
}

} // namespace

bool isUnsetSerialNumber(std::string_view serialNumber)
{
    return serialNumber.empty() || serialNumber == "0";
}

uint32_t CnaAdapterProperties::FirmwareStatus() const
{
    const auto* state = std::ranges::find(kFirmwareStates, controller.FirmwareStatus, &FirmwareState::text);
    return state != kFirmwareStates.end() ? state->code : kOtherFirmwareState;
}

bool CnaAdapter::isNerithOrLater() const
{
    const CnaGeneration digit = generation();
    return digit >= CnaGeneration::Nerith && static_cast<char>(digit) <= '9';
}

size_t CnaAdapter::logicalHbaCount() const
{
    size_t count = 0;
    for (const auto& function : m_iSCSIList)
        count += function->logicalHbas.size();
    return count;
}

RM_STATUS CnaAdapter::GetProps()
{
    if (!MAL_isControllerAlive(m_WavebreakerTag))
        return RM_STATUS_ERROR;

    MalWQProperties fresh;
    if (const RM_STATUS status = MAL_GetWQProperties(m_WavebreakerTag, fresh); status != RM_STATUS_OK) {
        log_.entry("[GetProps]MAL_GetWQProperties returned status= ", status, "\n .wq tag= ", m_WavebreakerTag, "\n");
        return status;
    }
    properties_.update([&](CnaAdapterProperties& cached) {
        keepSettledTexts(cached, fresh);
        preferModelOfBoards(m_PortList, fresh.ModelNumber);
        cached.controller = std::move(fresh);
        takeGenerationFromDescription(cached);
    });
    return RM_STATUS_OK;
}

void CnaAdapter::makeUpSerialNumber()
{
    const CnaFunction* function = nullptr;
    if (!m_NICList.empty())
        function = m_NICList.front().get();
    else if (logicalHbaCount() != 0)
        function = m_iSCSIList.front().get();
    else
        return;

    std::string digits = withCase(function->properties()->currentMacText, LetterCase::Upper);
    std::erase(digits, '-');
    properties_.update([&](CnaAdapterProperties& cached) {
        cached.controller.SerialNumber = std::string{kMadeUpSerialPrefix}.append(trimLeft(digits, "0"));
    });
}

std::string CnaAdapter::joinedPortNames() const
{
    std::string names;
    for (const auto& port : m_PortList)
        names += port->properties()->PortName;
    return names;
}

} // namespace rized
