// Which chip or board a set of PCI ids stands for. A family id may stand in for a device id.
#pragma once

#include "platform/model_names.h"
#include "platform/subsystem_ids.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace rized {

struct PciIds {
    uint16_t deviceId = 0;
    uint16_t vendorId = 0;
    uint16_t subsystemId = 0;
    uint16_t subsystemVendorId = 0;
    uint8_t revisionId = 0;
    bool multiFunction = false;
};

// clang-format off
constexpr bool isJorundeBoard(uint32_t id) { return kJorundeIds.contains(id); }
constexpr bool isKelvashBoard(uint32_t id) { return kKelvashIds.contains(id); }
constexpr bool isVoskBoard(uint32_t id)    { return kVoskIds.contains(id); }
constexpr bool isLirrowBoard(uint32_t id)  { return kLirrowIds.contains(id); }
constexpr bool isMavrelBoard(uint32_t id)  { return kMavrelIds.contains(id); }
constexpr bool isOrvelaBoard(uint32_t id)  { return kOrvelaIds.contains(id); }
constexpr bool isHalvaneBoard(uint32_t id) { return kHalvaneIds.contains(id); }

constexpr bool isIstrelmoorFCoEBoard(uint32_t id)   { return kIstrelmoorFcoeIds.contains(id); }
constexpr bool isIstrelmooriSCSIBoard(uint32_t id)  { return kIstrelmoorIscsiIds.contains(id); }
constexpr bool isIstrelmoorNICBoard(uint32_t id)    { return kIstrelmoorNicIds.contains(id); }
constexpr bool isIstrelmoorBoardPhase1(uint32_t id) { return kIstrelmoorPhase1Ids.contains(id); }

constexpr bool isNerithFCoEBoard(uint32_t id)  { return kNerithFcoeIds.contains(id); }
constexpr bool isNerithiSCSIBoard(uint32_t id) { return kNerithIscsiIds.contains(id); }
constexpr bool isNerithNICBoard(uint32_t id)   { return kNerithNicIds.contains(id); }

constexpr bool isOsvandaFCoEBoard(uint32_t id)  { return kOsvandaFcoeIds.contains(id); }
constexpr bool isOsvandaiSCSIBoard(uint32_t id) { return kOsvandaIscsiIds.contains(id); }
constexpr bool isOsvandaNICBoard(uint32_t id)   { return kOsvandaNicIds.contains(id); }

constexpr bool isBriskoFCBoard(uint32_t id)    { return kBriskoFcIds.contains(id); }
constexpr bool isBriskoFCoEBoard(uint32_t id)  { return kBriskoFcoeIds.contains(id); }
constexpr bool isBriskoiSCSIBoard(uint32_t id) { return kBriskoIscsiIds.contains(id); }
constexpr bool isBriskoNICBoard(uint32_t id)   { return kBriskoNicIds.contains(id); }

/// Brisko iSCSI functions count as neither.
constexpr bool isBriskoCNABoard(uint32_t id) { return isBriskoFCoEBoard(id) || isBriskoNICBoard(id); }
constexpr bool isBriskoBoard(uint32_t id)    { return isBriskoFCBoard(id) || isBriskoCNABoard(id); }
// clang-format on

// Wavebreaker is the three generations Istrelmoor, Nerith and Osvanda together.
bool isIstrelmoorBoard(uint32_t id);
bool isNerithBoard(uint32_t id);
bool isOsvandaBoard(uint32_t id);
bool isWavebreakerFCoEBoard(uint32_t id);
bool isWavebreakeriSCSIBoard(uint32_t id);
bool isWavebreakerNICBoard(uint32_t id);
bool isWavebreakerBoard(uint32_t id);
bool isWavebreakerCopperPhyBoard(uint32_t deviceId, uint32_t subsystemId);

bool isOrvelaBladeBoard(const PciIds& ids);
bool isOrvelaPavruneBladeBoard(const PciIds& ids);
bool isCendralBoard(const PciIds& ids);
bool isDravikBoard(const PciIds& ids);
bool isBriskoFCBladeBoard(const PciIds& ids);
bool isBriskoFCoEBladeBoard(const PciIds& ids);
bool isBriskoNICBladeBoard(const PciIds& ids);
bool isBriskoCNABladeBoard(const PciIds& ids);
bool isBeaconableBladeBoard(const PciIds& ids);
bool isDualDualChannelOrvela(const PciIds& ids);
bool isDualDualChannelMavrel(const PciIds& ids);
bool isIstrelmoorHPiLOBoard(const PciIds& ids);

// These three look at the subsystem ids only.
bool isVoskBladeBoard(const PciIds& ids);
bool isLirrowBladeBoard(const PciIds& ids);
bool isMavrelBladeBoard(const PciIds& ids);

/// The family of a Halvane board; nothing for any other.
std::optional<uint32_t> halvaneFamily(const PciIds& ids);

/// Whether the family keeps its boot image in an expansion ROM beside its 2 MB flash.
bool usesExpansionRomLayout(uint32_t family);

/// The same as a status: 0 for yes, all ones for no.
inline uint32_t HasExpansionRom(uint32_t family)
{
    return usesExpansionRomLayout(family) ? 0 : UINT32_MAX;
}

/// The model of the family in the low 24 bits of the word; nothing for one that has none.
constexpr std::optional<std::string_view> GetAdapterType(uint32_t familyWord)
{
    constexpr uint32_t kFamilyMask = 0xFFFFFF;
    return familyModelName(familyWord & kFamilyMask);
}

} // namespace rized
