// The management tree's texts for link states, speeds and connectors, and the codes and texts that callers get for
// them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rized {

/// HBA_PORTSTATE_ONLINE, _LINKDOWN or _UNKNOWN.
uint32_t physicalLinkCode(std::string_view text);

/// As physicalLinkCode, or RM_PORTSTATE_NOT_AVAILABLE.
uint32_t logicalLinkCode(std::string_view text);

/// "10 GBit/sec" for "10Gb"; nothing for a text without a unit.
std::optional<std::string> speedText(std::string_view treeSpeed);

/// The HBA API's code for a speed such as "10Gb"; 0 for one that it has none for.
uint32_t speedCode(std::string_view treeSpeed);

/// The text for one of the HBA API's speed codes.
std::optional<std::string> speedTextOfCode(uint32_t code);

/// The values of RM_ATTR_INTERFACE_TYPE.
enum class InterfaceType : uint32_t {
    Unknown = 0,
    Cx4 = 1,
    Xfp = 2,
    Sfp = 3,
    SfpPlus = 4,
    Kr = 5,
    Kx4 = 6,
    BaseT10G = 7,
    BaseT1G = 8,
    BaseX1G = 9,
    Sgmii = 10,
    Qsfp = 11,
};

InterfaceType MapInterfaceType(std::string_view name);

} // namespace rized
