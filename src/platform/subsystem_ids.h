// The catalogue of blade and OEM boards, which share a device id and differ in their subsystem ids.
// A name says whose subsystem vendor id goes with the id; without one it is the maker's.
#pragma once

#include "platform/device_ids.h"

namespace rized {

// Boards of the device ORVELA_C.
inline constexpr auto kOrvelaBladeSubsystems = idSet(0xC101, 0xC102, 0xC103, 0xC104, 0xC105, 0xC106, 0xC107, 0xC108,
                                                     0xC109, 0xC10A, 0xC10B, 0xC10C, 0xC10D, 0xC10E, 0xC10F, 0xC110);
inline constexpr uint16_t kOrvelaBladeHpSubsystem = 0xC121;
inline constexpr uint16_t kOrvelaBladeFujitsuSubsystem = 0xC122;
inline constexpr uint16_t kOrvelaBladeHitachiSubsystem = 0xC123;
inline constexpr auto kOrvelaBeaconBladeSubsystems = idSet(0xC101, 0xC102, 0xC103);
inline constexpr uint16_t kPavruneHpSubsystem = 0xC131;
inline constexpr uint16_t kCendralHpSubsystem = 0xC132;
inline constexpr uint16_t kDualDualOrvelaSubsystem = 0xC141;
inline constexpr uint16_t kDualDualOrvelaIbmSubsystem = 0xC142;

/// The HP boards for which the local adapter record sets flag 0x20.
inline constexpr auto kFlaggedHpSubsystems = idSet(kPavruneHpSubsystem, kCendralHpSubsystem);

// Boards of the device HALVANE_A.
inline constexpr uint16_t kHalvaneBHpSubsystem = 0xC201;
inline constexpr uint16_t kHalvaneCHpSubsystem = 0xC202;

// Older blades.
inline constexpr uint16_t kVoskBladeHpSubsystem = 0xC301;
inline constexpr auto kLirrowBladeSubsystems = idSet(0xC311, 0xC312, 0xC313);
inline constexpr auto kMavrelBladeSubsystems = idSet(0xC321, 0xC322, 0xC323, 0xC324);
inline constexpr uint16_t kMavrelBladeFujitsuSubsystem = 0xC331;
inline constexpr uint16_t kMavrelBladeHpSubsystem = 0xC332;

// Mavrel boards with two dual-channel chips: one device with its subsystem id, and one whose subsystem id is its
// device id.
inline constexpr uint16_t kDualDualMavrelDevice = MAVREL_E;
inline constexpr uint16_t kDualDualMavrelSubsystem = 0xC341;
inline constexpr uint16_t kDualDualMavrelPlainDevice = MAVREL_H;

// Brisko blades.
inline constexpr auto kBriskoFcBladeSubsystems =
    idSet(0xC401, 0xC402, 0xC403, 0xC404, 0xC405, 0xC406, 0xC407, 0xC408, 0xC409);
inline constexpr auto kBriskoFcBeaconBladeSubsystems = idSet(0xC401, 0xC402, 0xC403);
inline constexpr auto kBriskoFcoeBladeSubsystems = idSet(0xC411, 0xC412, 0xC413, 0xC414, 0xC415);
inline constexpr auto kBriskoFcoeBladeIbmSubsystems = idSet(0xC421, 0xC422);
inline constexpr auto kBriskoNicBladeSubsystems = idSet(0xC431, 0xC432, 0xC433, 0xC434, 0xC435, 0xC436);
inline constexpr auto kBriskoNicBladeIbmSubsystems = idSet(0xC441, 0xC442);

// Wavebreaker boards.
inline constexpr auto kIstrelmoorIloHpSubsystems = idSet(0xC501, 0xC502, 0xC503);
inline constexpr auto kNerithCopperPhySubsystems = idSet(0xC511, 0xC512, 0xC513, 0xC514, 0xC515, 0xC516); // any vendor

// ---- Capabilities ----

/// No internal loopback: either of these families with either of these subsystem ids.
inline constexpr auto kNoInternalLoopbackFamilies = idSet(MAVREL_E, MAVREL_G);
inline constexpr auto kNoInternalLoopbackSubsystems = idSet(0xC323, 0xC324);

/// A blade known by its family and subsystem id, whoever the vendor.
struct BladePair {
    uint16_t family;
    uint16_t subsystem;
    bool needsModelName = false; // a plain card has the same ids: the VPD model must contain kBladeModelName
};

inline constexpr std::array<BladePair, 8> kBladePairs{{
    {LIRROW_F, kLirrowBladeSubsystems[0]},
    {LIRROW_F, kLirrowBladeSubsystems[1]},
    {LIRROW_F, kLirrowBladeSubsystems[2]},
    {MAVREL_G, kMavrelBladeSubsystems[0]},
    {MAVREL_G, kMavrelBladeSubsystems[1]},
    {MAVREL_G, kMavrelBladeSubsystems[2]},
    {MAVREL_G, kMavrelBladeSubsystems[3]},
    {MAVREL_G, MAVREL_E, true},
}};

/// An OEM's blade.
struct BladeTriple {
    uint16_t family;
    uint16_t subsystemVendor;
    uint16_t subsystem;
};

inline constexpr std::array<BladeTriple, 4> kBladeTriples{{
    {VOSK_D, kHpVendorId, kVoskBladeHpSubsystem},
    {MAVREL_G, kFujitsuVendorId, kMavrelBladeFujitsuSubsystem},
    {MAVREL_G, kHpVendorId, kMavrelBladeHpSubsystem},
    {PAVRUNE, kHpVendorId, kPavruneHpSubsystem},
}};

} // namespace rized
