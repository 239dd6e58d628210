// Which chip or board a set of PCI ids stands for.
#include "platform/chips.h"

namespace rized {
namespace {

bool isSubsystem(const PciIds& ids, uint16_t vendor, uint16_t subsystem)
{
    return ids.subsystemVendorId == vendor && ids.subsystemId == subsystem;
}

template <size_t N>
bool isSubsystem(const PciIds& ids, uint16_t vendor, const IdSet<N>& subsystems)
{
    return ids.subsystemVendorId == vendor && subsystems.contains(ids.subsystemId);
}

} // namespace

bool isIstrelmoorBoard(uint32_t id)
{
    return isIstrelmoorFCoEBoard(id) || isIstrelmooriSCSIBoard(id) || isIstrelmoorNICBoard(id);
}

bool isNerithBoard(uint32_t id)
{
    return isNerithFCoEBoard(id) || isNerithiSCSIBoard(id) || isNerithNICBoard(id);
}

bool isOsvandaBoard(uint32_t id)
{
    return isOsvandaFCoEBoard(id) || isOsvandaiSCSIBoard(id) || isOsvandaNICBoard(id);
}

bool isWavebreakerFCoEBoard(uint32_t id)
{
    return isIstrelmoorFCoEBoard(id) || isNerithFCoEBoard(id) || isOsvandaFCoEBoard(id);
}

bool isWavebreakeriSCSIBoard(uint32_t id)
{
    return isIstrelmooriSCSIBoard(id) || isNerithiSCSIBoard(id) || isOsvandaiSCSIBoard(id);
}

bool isWavebreakerNICBoard(uint32_t id)
{
    return isIstrelmoorNICBoard(id) || isNerithNICBoard(id) || isOsvandaNICBoard(id);
}

bool isWavebreakerBoard(uint32_t id)
{
    return isIstrelmoorBoard(id) || isNerithBoard(id) || isOsvandaBoard(id);
}

bool isWavebreakerCopperPhyBoard(uint32_t deviceId, uint32_t subsystemId)
{
    return isNerithBoard(deviceId) && kNerithCopperPhySubsystems.contains(subsystemId);
}

bool isOrvelaBladeBoard(const PciIds& ids)
{
    return ids.deviceId == ORVELA_C && (isSubsystem(ids, kMakerVendorId, kOrvelaBladeSubsystems) ||
                                        isSubsystem(ids, kHpVendorId, kOrvelaBladeHpSubsystem) ||
                                        isSubsystem(ids, kFujitsuVendorId, kOrvelaBladeFujitsuSubsystem) ||
                                        isSubsystem(ids, kHitachiVendorId, kOrvelaBladeHitachiSubsystem));
}

bool isOrvelaPavruneBladeBoard(const PciIds& ids)
{
    return ids.deviceId == ORVELA_C && isSubsystem(ids, kHpVendorId, kPavruneHpSubsystem);
}

bool isCendralBoard(const PciIds& ids)
{
    return ids.deviceId == ORVELA_C && isSubsystem(ids, kHpVendorId, kCendralHpSubsystem);
}

bool isDravikBoard(const PciIds& ids)
{
    return ids.deviceId == DRAVIK && isSubsystem(ids, kMakerVendorId, DRAVIK);
}

bool isBriskoFCBladeBoard(const PciIds& ids)
{
    return isBriskoFCBoard(ids.deviceId) && isSubsystem(ids, kMakerVendorId, kBriskoFcBladeSubsystems);
}

bool isBriskoFCoEBladeBoard(const PciIds& ids)
{
    return isBriskoFCoEBoard(ids.deviceId) && (isSubsystem(ids, kIbmVendorId, kBriskoFcoeBladeIbmSubsystems) ||
                                               isSubsystem(ids, kMakerVendorId, kBriskoFcoeBladeSubsystems));
}

bool isBriskoNICBladeBoard(const PciIds& ids)
{
    return isBriskoNICBoard(ids.deviceId) && (isSubsystem(ids, kMakerVendorId, kBriskoNicBladeSubsystems) ||
                                              isSubsystem(ids, kIbmVendorId, kBriskoNicBladeIbmSubsystems));
}

bool isBriskoCNABladeBoard(const PciIds& ids)
{
    return isBriskoFCoEBladeBoard(ids) || isBriskoNICBladeBoard(ids);
}

bool isBeaconableBladeBoard(const PciIds& ids)
{
    return (ids.deviceId == ORVELA_C && isSubsystem(ids, kMakerVendorId, kOrvelaBeaconBladeSubsystems)) ||
           (ids.deviceId == kBriskoFcIds[0] && isSubsystem(ids, kMakerVendorId, kBriskoFcBeaconBladeSubsystems));
}

bool isDualDualChannelOrvela(const PciIds& ids)
{
    return ids.deviceId == ORVELA_C && (isSubsystem(ids, kMakerVendorId, kDualDualOrvelaSubsystem) ||
                                        isSubsystem(ids, kIbmVendorId, kDualDualOrvelaIbmSubsystem));
}

bool isDualDualChannelMavrel(const PciIds& ids)
{
    return (ids.deviceId == kDualDualMavrelDevice && ids.subsystemId == kDualDualMavrelSubsystem) ||
           (ids.deviceId == kDualDualMavrelPlainDevice && ids.subsystemId == ids.deviceId);
}

bool isIstrelmoorHPiLOBoard(const PciIds& ids)
{
    return isIstrelmoorBoard(ids.deviceId) && isSubsystem(ids, kHpVendorId, kIstrelmoorIloHpSubsystems);
}

bool isVoskBladeBoard(const PciIds& ids)
{
    return isSubsystem(ids, kHpVendorId, kVoskBladeHpSubsystem);
}

bool isLirrowBladeBoard(const PciIds& ids)
{
    return isSubsystem(ids, kMakerVendorId, kLirrowBladeSubsystems);
}

bool isMavrelBladeBoard(const PciIds& ids)
{
    return isSubsystem(ids, kMakerVendorId, kMavrelBladeSubsystems) ||
           isSubsystem(ids, kFujitsuVendorId, kMavrelBladeFujitsuSubsystem) ||
           isSubsystem(ids, kHpVendorId, kMavrelBladeHpSubsystem);
}

std::optional<uint32_t> halvaneFamily(const PciIds& ids)
{
    if (ids.deviceId == HALVANE_D || ids.deviceId == HALVANE_E)
        return ids.deviceId;
    if (ids.deviceId != HALVANE_A)
        return std::nullopt;
    if (isSubsystem(ids, kHpVendorId, kHalvaneBHpSubsystem))
        return HALVANE_B;
    if (isSubsystem(ids, kHpVendorId, kHalvaneCHpSubsystem))
        return HALVANE_C;
    return HALVANE_A;
}

bool usesExpansionRomLayout(uint32_t family)
{
    return isKelvashBoard(family) || isVoskBoard(family) || isLirrowBoard(family) || isMavrelBoard(family) ||
           isOrvelaBoard(family) || isHalvaneBoard(family) || family == UNLISTED;
}

} // namespace rized
