// The model tables, the overrides for some families and FCoE functions, and working out every answer of a port.
#include "model/fc/capability_rules.h"

#include "base/text.h"
#include "model/tag_names.h"

#include <algorithm>
#include <span>

namespace rized {
namespace {

/// The tags up to here name management operations, which a port offers unless something takes them away. The others
/// describe the adapter, and hold only where a rule says so.
constexpr HbaFeatureTag kLastOperationTag = 99;

constexpr uint8_t kWithheld = 0;
constexpr uint8_t kOffered = 1;
constexpr uint8_t kRestricted = 2;

struct Override {
    HbaFeatureTag tag;
    uint8_t answer = kWithheld;
};

constexpr auto kHalvaneKeys = idSet(kHalvanePrototype, HALVANE_A, HALVANE_B, HALVANE_C, HALVANE_D, HALVANE_E);
constexpr auto kHalvaneOverrides = std::to_array<Override>({
    {RM_FEATURE_FW_DOWNLOAD},
    {RM_FEATURE_FLASH_LOAD_LIST},
    {RM_FEATURE_WAKEUP_PARAMS},
    {RM_FEATURE_PCI_REGISTERS, kRestricted},
    {RM_FEATURE_BEACON},
    {RM_FEATURE_QUICK_TEST, kRestricted},
    {RM_FEATURE_INTERNAL_LOOPBACK},
    {RM_FEATURE_EXTERNAL_LOOPBACK},
    {RM_FEATURE_ECHO_TEST},
    {RM_FEATURE_DHCHAP},
});

// These apply only while the converged adapters cannot answer for their FCoE functions.
constexpr auto kFcoeKeys = idSet(kIstrelmoorFcoeIds[0], kNerithFcoeIds[0], kIstrelmoorFcoeIds[1]);
constexpr auto kFcoeOverrides = std::to_array<Override>({
    {RM_FEATURE_FW_DOWNLOAD},
    {RM_FEATURE_FLASH_LOAD_LIST},
    {RM_FEATURE_WAKEUP_PARAMS},
    {RM_FEATURE_PCI_REGISTERS, kRestricted},
    {RM_FEATURE_QUICK_TEST},
    {RM_FEATURE_POST_TEST},
    {RM_FEATURE_PCI_LOOPBACK},
    {RM_FEATURE_INTERNAL_LOOPBACK},
    {RM_FEATURE_ECHO_TEST},
    {RM_FEATURE_BOOT_FROM_SAN, kRestricted},
    {RM_FEATURE_ADVANCED_DIAG},
    {RM_FEATURE_DIAG_DUMP},
    {RM_FEATURE_LOOP_MAP},
    {RM_FEATURE_ENABLE_BOOT_FROM_SAN},
});

constexpr auto kComStarOverrides = std::to_array<Override>({
    {RM_FEATURE_CHANGE_WWN},
    {RM_FEATURE_BOOT_FROM_SAN},
    {RM_FEATURE_ADVANCED_DIAG},
    {RM_FEATURE_WAKEUP_PARAMS},
    {RM_FEATURE_FLASH_LOAD_LIST},
    {RM_FEATURE_BEACON},
    {RM_FEATURE_QUICK_TEST},
    {RM_FEATURE_POST_TEST},
    {RM_FEATURE_ECHO_TEST},
    {RM_FEATURE_DIAG_DUMP},
    {RM_FEATURE_PCI_LOOPBACK},
    {RM_FEATURE_INTERNAL_LOOPBACK},
    {RM_FEATURE_EXTERNAL_LOOPBACK},
    {RM_FEATURE_PCI_REGISTERS},
    {RM_FEATURE_LOOP_MAP},
    {RM_FEATURE_WWN_MGMT_DIALOG},
    {RM_FEATURE_ENABLE_BOOT_FROM_SAN},
});

/// Keys match as texts, by containment. So a port whose ids could not be read, with the device id "0", is restricted
/// like the first group and not offered everything.
bool hasKeyOf(const HbaPort& port, std::span<const uint16_t> keys)
{
    const std::string device = formatText("%x", port.m_Ids.deviceId);
    return std::ranges::any_of(keys, [&](uint16_t key) { return contains(formatText("%04x", key), device); });
}

/// A group of ports, and what it changes about their operations.
struct CSubFeatureList {
    bool (*includes)(const HbaPort&);
    std::span<const Override> overrides;
};

/// The first group that includes a port is the only one that applies to it.
constexpr auto models = std::to_array<CSubFeatureList>({
    {[](const HbaPort& port) { return hasKeyOf(port, kHalvaneKeys); }, kHalvaneOverrides},
    {[](const HbaPort& port) { return hasKeyOf(port, kFcoeKeys); }, kFcoeOverrides},
    {[](const HbaPort& port) { return port.isComStar(); }, kComStarOverrides},
});

std::span<const Override> overridesOf(const HbaPort& port)
{
    const auto* group = std::ranges::find_if(models, [&](const CSubFeatureList& row) { return row.includes(port); });
    return group != models.end() ? group->overrides : std::span<const Override>{};
}

/// What the hardware cannot do, whatever the port's group says.
bool hardwareLacks(const HbaPort& port, HbaFeatureTag tag)
{
    const uint32_t family = port.m_AdapterFamily;
    switch (tag) {
    case RM_FEATURE_CEE_DOWNLOAD:
    case RM_FEATURE_CEE_CONFIG:
        return !kGorvikIds.contains(family);
    case RM_FEATURE_INTERNAL_LOOPBACK:
        return kNoInternalLoopbackFamilies.contains(family) &&
               kNoInternalLoopbackSubsystems.contains(port.m_Ids.subsystemId);
    case RM_FEATURE_PORT_DISABLE:
        return family == HALVANE_B || family == HALVANE_C;
    case RM_FEATURE_ENABLE_BOOT_FROM_SAN:
        return family == HALVANE_E;
    case RM_FEATURE_POST_TEST:
    case RM_FEATURE_FLASH_LOAD_LIST:
    case RM_FEATURE_WAKEUP_PARAMS:
        return isBriskoFCBoard(port.m_Ids.deviceId);
    default:
        return false;
    }
}

uint8_t SearchCommonHbaFeatureList(const HbaPort& port, std::span<const Override> overrides, HbaFeatureTag tag)
{
    if (hardwareLacks(port, tag))
        return kWithheld;
    const auto row = std::ranges::find(overrides, tag, &Override::tag);
    return row != overrides.end() ? row->answer : kOffered;
}

bool isBlade(const HbaPort& port)
{
    const PciIds& ids = port.m_Ids;
    const auto isPair = [&](const BladePair& blade) {
        return blade.family == port.m_AdapterFamily && blade.subsystem == ids.subsystemId &&
               (!blade.needsModelName || contains(port.m_VpdModel, kBladeModelName));
    };
    const auto isTriple = [&](const BladeTriple& blade) {
        return blade.family == port.m_AdapterFamily && blade.subsystemVendor == ids.subsystemVendorId &&
               blade.subsystem == ids.subsystemId;
    };
    return isOrvelaBladeBoard(ids) || isBriskoFCBladeBoard(ids) || std::ranges::any_of(kBladePairs, isPair) ||
           std::ranges::any_of(kBladeTriples, isTriple);
}

bool SearchSpecialHbaFeatureList(const HbaPort& port, HbaFeatureTag tag)
{
    const uint32_t family = port.m_AdapterFamily;
    switch (tag) {
    case RM_FEATURE_BLADE:
        return isBlade(port);
    case RM_FEATURE_NV_LOG:
        return kOrvelaEnterpriseIds.contains(port.m_Ids.deviceId);
    case RM_FEATURE_TEMPERATURE:
        return kTemperatureFamilies.contains(family);
    case RM_FEATURE_COMSTAR:
        return port.isComStar();
    case RM_FEATURE_FCOE:
    case RM_FEATURE_GORVIK:
        return kGorvikIds.contains(family);
    case RM_FEATURE_IBM_PSERIES:
        return port.m_IsIBM && kPSeriesFamilies.contains(family);
    case RM_FEATURE_ORVELA_ENTERPRISE:
        return kOrvelaEnterpriseIds.contains(family);
    case RM_FEATURE_ORVELA_BLADE:
        return isOrvelaBladeBoard(port.m_Ids);
    case RM_FEATURE_HALVANE:
        return halvaneFamily(port.m_Ids).has_value();
    case RM_FEATURE_CENDRAL:
        return isCendralBoard(port.m_Ids);
    case RM_FEATURE_DRAVIK:
        return isDravikBoard(port.m_Ids);
    case RM_FEATURE_BRISKO_FC:
    case RM_FEATURE_FEC_ENABLE:
        return port.m_PortType == HbaPortType::BriskoFc;
    default:
        return false;
    }
}

} // namespace

FeatureAnswers workOutAnswers(const HbaPort& port)
{
    const std::span<const Override> overrides = overridesOf(port);
    FeatureAnswers answers{};
    for (HbaFeatureTag tag = 0; tag < answers.size(); ++tag) {
        if (!isNamedTag(tag))
            answers[tag] = RM_FEATURE_UNDEFINED;
        else if (tag <= kLastOperationTag)
            answers[tag] = SearchCommonHbaFeatureList(port, overrides, tag);
        else
            answers[tag] = SearchSpecialHbaFeatureList(port, tag) ? 1 : 0;
    }
    return answers;
}

} // namespace rized
