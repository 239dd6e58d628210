// Whether an image belongs on an adapter.
#include "firmware/check/compatibility.h"

#include "firmware/check/families.h"
#include "firmware/results.h"
#include "frame/board_vpd.h"
#include "frame/log.h"
#include "platform/device_ids.h"

namespace rized {
namespace {

constexpr uint8_t kDravikFwcId = 0x30;

constexpr auto kCheckedTypes = std::to_array<CheckedType>({
    {ProgramType::Functional, "CheckFuncFwPrg", "FUNC_FIRMWARE", "Func FW. No eVPD", "FUNC_FW", 0x01},
    {ProgramType::BootBios, "CheckBootBiosPrg", "BOOT_BIOS", "Boot Bios. No eVPD.", "BOOT BIOS", 0x02},
    {ProgramType::Jxi1Overlay, "CheckJxi1Prg", "JXI1_OVERLAY", "JXI-1. No eVPD", "JXI1_OVERLAY", 0x04},
    {ProgramType::Jxi2Overlay, "CheckJxi2Prg", "JXI2_OVERLAY", "JXI-2. No eVPD", "JXI2_OVERLAY", 0x08},
    {ProgramType::Jxi3Overlay, "CheckJxi3Prg", "JXI3_OVERLAY", "JXI-3. No eVPD.", "JXI3_OVERLAY", 0x10},
});

/// The families that the traces call by name; null where a check says nothing.
struct TracedVariant {
    FamilyList families;
    const char* inPrgCheck;
    const char* inDwcCheck;
    const char* inBwcCheck;
};

constexpr auto kTracedVariants = std::to_array<TracedVariant>({
    {{QUENNET_A, QUENNET_B, QUENNET_C}, "QUENNET", nullptr, "QUENNET"},
    {{LIRROW_C}, "LIRROW_SUN single", "LIRROW_SUN", "LIRROW_SUN"},
    {{LIRROW_D}, "LIRROW_SUN dual", "LIRROWDC_SUN", "LIRROWDC_SUN"},
    {{MAVREL_C}, "MAVREL_SUN single", "MAVREL_SUN", "MAVREL_SUN"},
    {{MAVREL_D}, "MAVREL_SUN dual", "MAVRELDC_SUN", "MAVRELDC_SUN"},
});

TracedVariant variantOf(uint32_t family)
{
    for (const TracedVariant& variant : kTracedVariants) {
        if (variant.families.contains(family))
            return variant;
    }
    return {};
}

bool checkId(const ImageTarget& target, ProgramType type, uint8_t imageId)
{
    const PrgCompatTable ids = downloadIds(target.family, type, target.pSeries);
    return ids.empty() || ids.contains(imageId);
}

bool takesDwcAndBwcAreas(uint32_t family)
{
    return family != UNLISTED && rulesOf(family).awc.family != 0;
}

void traceWrongAwcType(const AwcRule& rule)
{
    const bool lirrow = rule.family == LIRROW_E;
    const char* adapter = lirrow ? "LIRROW_SUN/ENT" : "MAVREL_SUN/ENT/LONGWAVE";
    if (rule.typeNeeded == AwcRule::TypeNeeded::OnPSeries)
        adapter = lirrow ? "IBM_Pseries LIRROW" : "IBM_Pseries MAVREL";
    trace(Log::Firmware, "[CheckAWC] AWC: %s: type not %X\n", adapter, rule.typeByte);
}

} // namespace

VpdMatch ImageTarget::lookUp(ProgramId program) const
{
    if (vpdProgType.empty())
        return VpdMatch::NoList;
    const bool named = checkVPDProgType(vpdProgType, static_cast<uint8_t>(program.type()), program.imageId());
    return named ? VpdMatch::Named : VpdMatch::NotNamed;
}

RM_STATUS CheckAWCImageType(const ImageTarget& target, const AwcIdentity& image)
{
    const AwcRule& rule = rulesOf(target.family).awc;
    const bool typeNeeded = rule.typeNeeded == AwcRule::TypeNeeded::Always ||
                            (rule.typeNeeded == AwcRule::TypeNeeded::OnPSeries && target.pSeries);
    if (typeNeeded && image.typeByte != rule.typeByte) {
        traceWrongAwcType(rule);
        return kWrongAdapter;
    }
    return rule.family != 0 && image.family == rule.family ? RM_STATUS_OK : kWrongAdapter;
}

RM_STATUS CheckDWCImageType(const ImageTarget& target, uint8_t imageId)
{
    if (!takesDwcAndBwcAreas(target.family)) {
        trace(Log::Firmware, "[CheckDWCImageType] fileType=FILE_TYPE_DWC (Initial JXI2. default case)");
        return kWrongAdapter;
    }
    if (checkId(target, ProgramType::Jxi2Overlay, imageId))
        return RM_STATUS_OK;
    if (const char* variant = variantOf(target.family).inDwcCheck)
        trace(Log::Firmware, "[CheckDWCImageType] DWC: %s: T7 incompat\n", variant);
    return kWrongAdapter;
}

RM_STATUS CheckBWCImageType(const ImageTarget& target, uint8_t imageId)
{
    if (!takesDwcAndBwcAreas(target.family)) {
        trace(Log::Firmware, "[CheckBWCImageType] fileType=FILE_TYPE_BWC (default case)");
        return kWrongAdapter;
    }
    if (checkId(target, ProgramType::BootBios, imageId))
        return RM_STATUS_OK;
    if (const char* variant = variantOf(target.family).inBwcCheck)
        trace(Log::Firmware, "[CheckBWCImageType] BWC: %s: incompat\n", variant);
    return kWrongAdapter;
}

RM_STATUS CheckFWCImageType(const ImageTarget& target, uint8_t imageId)
{
    if (target.family != DRAVIK) {
        trace(Log::Firmware, "[CheckFWCImageType] fileType=FILE_TYPE_FWC (default case)");
        return kWrongAdapter;
    }
    return imageId == kDravikFwcId ? RM_STATUS_OK : kWrongAdapter;
}

const CheckedType* checkedType(ProgramType type)
{
    const auto* const row = std::ranges::find(kCheckedTypes, type, &CheckedType::type);
    return row == kCheckedTypes.end() ? nullptr : row;
}

RM_STATUS checkProgram(const ImageTarget& target, ProgramId program)
{
    const CheckedType* const checked = checkedType(program.type());
    if (checked == nullptr)
        return RM_STATUS_OK;

    const bool revisionCounts = checked->type != ProgramType::BootBios && checked->type != ProgramType::Jxi3Overlay;
    if (revisionCounts && isRevisionRefused(target.family, program))
        return kWrongRevision;

    if (const char* variant = variantOf(target.family).inPrgCheck)
        trace(Log::Firmware, "[%s] %s T%X\n", checked->check, variant, typeNumber(program));
    return checkId(target, program.type(), program.imageId()) ? RM_STATUS_OK : kWrongAdapter;
}

bool isRevisionRefused(uint32_t family, ProgramId program)
{
    constexpr unsigned kLastFreeMajor = 2;
    constexpr unsigned kLastMinor = 7;
    return family == JORUNDE_H && majorRevision(program) > kLastFreeMajor && minorRevision(program) > kLastMinor;
}

} // namespace rized
