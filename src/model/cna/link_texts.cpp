// The tables that map the tree's texts to codes and callers' texts, and the lookups in them.
#include "model/cna/link_texts.h"

#include "frame/hba_name.h"

#include <rized/attribute_ids.h>

#include <algorithm>
#include <array>

namespace rized {
namespace {

struct CodedSpeed {
    std::string_view treeSpeed;
    uint32_t code;
};

constexpr auto kCodedSpeeds = std::to_array<CodedSpeed>({
    {"1Gb", 0x01},
    {"2Gb", 0x02},
    {"10Gb", 0x04},
    {"4Gb", 0x08},
    {"8Gb", 0x10},
    {"16Gb", 0x20},
});

struct NamedInterface {
    std::string_view name;
    InterfaceType type;
};

constexpr auto InterfaceTypeMap = std::to_array<NamedInterface>({
    {"CX4_10GB_TYPE", InterfaceType::Cx4},
    {"XFP_10GB_TYPE", InterfaceType::Xfp},
    {"SFP_1GB_TYPE", InterfaceType::Sfp},
    {"SFP_PLUS_10GB_TYPE", InterfaceType::SfpPlus},
    {"KR_10GB_TYPE", InterfaceType::Kr},
    {"KX4_10GB_TYPE", InterfaceType::Kx4},
    {"BASET_10GB_TYPE", InterfaceType::BaseT10G},
    {"BASET_1000_TYPE", InterfaceType::BaseT1G},
    {"BASEX_1000_TYPE", InterfaceType::BaseX1G},
    {"SGMII_TYPE", InterfaceType::Sgmii},
    {"QSFP_TYPE", InterfaceType::Qsfp},
});

} // namespace

uint32_t physicalLinkCode(std::string_view text)
{
    if (text == "Up")
        return HBA_PORTSTATE_ONLINE;
    return text == "Down" ? HBA_PORTSTATE_LINKDOWN : HBA_PORTSTATE_UNKNOWN;
}

uint32_t logicalLinkCode(std::string_view text)
{
    return text == "n/a" ? uint32_t{RM_PORTSTATE_NOT_AVAILABLE} : physicalLinkCode(text);
}

std::optional<std::string> speedText(std::string_view treeSpeed)
{
    using Rewrite = std::pair<std::string_view, std::string_view>;
    for (const auto& [unit, spelledOut] : {Rewrite{"Gb", " GBit/sec"}, Rewrite{"Mb", " MBit/sec"}}) {
        if (const size_t at = treeSpeed.find(unit); at != std::string_view::npos)
            return std::string{treeSpeed}.replace(at, unit.size(), spelledOut);
    }
    return std::nullopt;
}

uint32_t speedCode(std::string_view treeSpeed)
{
    const auto* row = std::ranges::find(kCodedSpeeds, treeSpeed, &CodedSpeed::treeSpeed);
    return row != kCodedSpeeds.end() ? row->code : HBA_PORTSPEED_UNKNOWN;
}

std::optional<std::string> speedTextOfCode(uint32_t code)
{
    const auto* row = std::ranges::find(kCodedSpeeds, code, &CodedSpeed::code);
    return row != kCodedSpeeds.end() ? speedText(row->treeSpeed) : std::nullopt;
}

InterfaceType MapInterfaceType(std::string_view name)
{
    const auto* row = std::ranges::find(InterfaceTypeMap, name, &NamedInterface::name);
    return row != InterfaceTypeMap.end() ? row->type : InterfaceType::Unknown;
}

} // namespace rized
