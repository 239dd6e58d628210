// The catalogue of the maker's products: vendor, device, family and chip ids, and the OUIs.
// Boards told apart by subsystem id are in subsystem_ids.h, the model names in model_names.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rized {

/// A fixed list of ids.
template <size_t N>
struct IdSet : std::array<uint16_t, N> {
    constexpr bool contains(uint32_t id) const
    {
        for (const uint16_t member : *this) {
            if (member == id)
                return true;
        }
        return false;
    }
};

template <typename... Ids>
consteval IdSet<sizeof...(Ids)> idSet(Ids... ids)
{
    return {{static_cast<uint16_t>(ids)...}};
}

// ---- Vendors ----

inline constexpr uint16_t kMakerVendorId = 0x7A5E;
inline constexpr uint16_t kHpVendorId = 0x103C;
inline constexpr uint16_t kIbmVendorId = 0x1014;
inline constexpr uint16_t kFujitsuVendorId = 0x1734;
inline constexpr uint16_t kHitachiVendorId = 0x1054;

/// The maker's IEEE OUIs. The first is the one in its port names and in remote requests.
inline constexpr std::array<std::array<uint8_t, 3>, 5> kMakerOuis{{
    {0x00, 0x00, 0x7E},
    {0x0C, 0x7A, 0x51},
    {0x34, 0x7A, 0x52},
    {0x68, 0x7A, 0x53},
    {0xA4, 0x7A, 0x54},
}};
inline constexpr uint32_t kMakerOui = kMakerOuis[0][0] << 16 | kMakerOuis[0][1] << 8 | kMakerOuis[0][2];

// ---- Families of the JXI-2 and JXI-3 adapters ----
// A family id is the PCI device id of its base model; dual-channel, blade and OEM variants have ids of their own.

inline constexpr uint16_t JORUNDE_A = 0x3110;
inline constexpr uint16_t JORUNDE_B = 0x3120;
inline constexpr uint16_t JORUNDE_C = 0x3130;
inline constexpr uint16_t JORUNDE_D = 0x3140;
inline constexpr uint16_t JORUNDE_E = 0x3150;
inline constexpr uint16_t JORUNDE_F = 0x3160;
inline constexpr uint16_t JORUNDE_G = 0x3170;
inline constexpr uint16_t JORUNDE_H = 0x3180;
inline constexpr uint16_t JORUNDE_I = 0x3190;
inline constexpr uint16_t JORUNDE_J = 0x31A0;
inline constexpr uint16_t JORUNDE_K = 0x31B0;
inline constexpr uint16_t JORUNDE_L = 0x3200; // every device id with this upper byte

inline constexpr uint16_t KELVASH_A = 0x4210;
inline constexpr uint16_t KELVASH_B = 0x4220;
inline constexpr uint16_t KELVASH_C = 0x4222;

inline constexpr uint16_t VOSK_A = 0x4710;
inline constexpr uint16_t VOSK_B = 0x4720;
inline constexpr uint16_t VOSK_C = 0x4730;
inline constexpr uint16_t VOSK_D = 0x4732;
inline constexpr uint16_t VOSK_E = 0x4740;
inline constexpr uint16_t VOSK_F = 0x4752;

inline constexpr uint16_t UNLISTED = 0x4D10; // in none of the sets below

inline constexpr uint16_t LIRROW_A = 0x5310;
inline constexpr uint16_t LIRROW_B = 0x5320;
inline constexpr uint16_t LIRROW_C = 0x5330;
inline constexpr uint16_t LIRROW_D = 0x5332;
inline constexpr uint16_t LIRROW_E = 0x5340;
inline constexpr uint16_t LIRROW_F = 0x5342;
inline constexpr uint16_t LIRROW_G = 0x5350;
inline constexpr uint16_t LIRROW_H = 0x5352;

inline constexpr uint16_t MAVREL_A = 0x5810;
inline constexpr uint16_t MAVREL_B = 0x5820;
inline constexpr uint16_t MAVREL_C = 0x5830;
inline constexpr uint16_t MAVREL_D = 0x5832;
inline constexpr uint16_t MAVREL_E = 0x5840;
inline constexpr uint16_t MAVREL_F = 0x5841;
inline constexpr uint16_t MAVREL_G = 0x5842;
inline constexpr uint16_t MAVREL_H = 0x5850;
inline constexpr uint16_t MAVREL_I = 0x5852;

inline constexpr uint16_t QUENNET_A = 0x5910;
inline constexpr uint16_t QUENNET_B = 0x5920;
inline constexpr uint16_t QUENNET_C = 0x5930;

inline constexpr uint16_t GORVIK_A = 0x5C10;
inline constexpr uint16_t GORVIK_B = 0x5C20;

inline constexpr uint16_t ORVELA_A = 0x8310;
inline constexpr uint16_t ORVELA_B = 0x8320;
inline constexpr uint16_t ORVELA_C = 0x8330; // the base device
inline constexpr uint16_t ORVELA_D = 0x8340;
inline constexpr uint16_t ORVELA_E = 0x8350;
inline constexpr uint16_t ORVELA_F = 0x8360;
inline constexpr uint16_t ORVELA_G = 0x8370;
inline constexpr uint16_t ORVELA_BLADE = 0x8381;
inline constexpr uint16_t PAVRUNE = 0x8382;
inline constexpr uint16_t CENDRAL = 0x8383;
inline constexpr uint16_t DRAVIK = 0x8390;

inline constexpr uint16_t kHalvanePrototype = 0x9700; // known only to the capability overrides
inline constexpr uint16_t HALVANE_A = 0x9710;         // the base device
inline constexpr uint16_t HALVANE_B = 0x9711;         // its first OEM variant
inline constexpr uint16_t HALVANE_C = 0x9712;         // its second OEM variant
inline constexpr uint16_t HALVANE_D = 0x9720;
inline constexpr uint16_t HALVANE_E = 0x9730;

inline constexpr auto kJorundeIds = idSet(JORUNDE_A, JORUNDE_B, JORUNDE_C, JORUNDE_D, JORUNDE_E, JORUNDE_F, JORUNDE_G,
                                          JORUNDE_H, JORUNDE_I, JORUNDE_J, JORUNDE_K, JORUNDE_L);
inline constexpr auto kKelvashIds = idSet(KELVASH_A, KELVASH_B, KELVASH_C);
inline constexpr auto kVoskIds = idSet(VOSK_A, VOSK_B, VOSK_C, VOSK_D, VOSK_E, VOSK_F);
inline constexpr auto kLirrowIds =
    idSet(LIRROW_A, LIRROW_B, LIRROW_C, LIRROW_D, LIRROW_E, LIRROW_F, LIRROW_G, LIRROW_H);
inline constexpr auto kMavrelIds = idSet(MAVREL_A, MAVREL_B, MAVREL_C, MAVREL_D, MAVREL_E, MAVREL_F, MAVREL_G, MAVREL_H,
                                         MAVREL_I, QUENNET_A, QUENNET_B, QUENNET_C, GORVIK_A, GORVIK_B, ORVELA_C);
inline constexpr auto kOrvelaIds =
    idSet(ORVELA_A, ORVELA_B, ORVELA_C, ORVELA_D, ORVELA_E, ORVELA_F, ORVELA_G, ORVELA_BLADE, PAVRUNE, CENDRAL, DRAVIK);
inline constexpr auto kHalvaneIds = idSet(HALVANE_A, HALVANE_B, HALVANE_C, HALVANE_D, HALVANE_E);
inline constexpr auto kGorvikIds = idSet(GORVIK_A, GORVIK_B);
inline constexpr auto kOrvelaEnterpriseIds = idSet(ORVELA_C, ORVELA_G);

// ---- Functions of the JXI-4 adapters ----

inline constexpr auto kIstrelmoorNicIds = idSet(0x06A0, 0x06A1);
inline constexpr auto kIstrelmoorIscsiIds = idSet(0x06A2, 0x06A3);
inline constexpr auto kIstrelmoorFcoeIds = idSet(0x06A4, 0x06A5);
inline constexpr auto kIstrelmoorPhase1Ids = idSet(kIstrelmoorNicIds[0], kIstrelmoorIscsiIds[0], kIstrelmoorFcoeIds[0]);

inline constexpr auto kNerithNicIds = idSet(0x06B0, 0x06B1);
inline constexpr auto kNerithIscsiIds = idSet(0x06B2, 0x06B3, 0x06B6, 0x06B7);
inline constexpr auto kNerithFcoeIds = idSet(0x06B4, 0x06B5);

inline constexpr auto kOsvandaNicIds = idSet(0x06C0, 0x06C1);
inline constexpr auto kOsvandaIscsiIds = idSet(0x06C2, 0x06C3, 0x06C6, 0x06C7);
inline constexpr auto kOsvandaFcoeIds = idSet(0x06C4, 0x06C5);

inline constexpr auto kBriskoFcIds = idSet(0xB510, 0xB511);
inline constexpr auto kBriskoFcoeIds = idSet(0xB520, 0xB521);
inline constexpr auto kBriskoIscsiIds = idSet(0xB530, 0xB531);
inline constexpr auto kBriskoNicIds = idSet(0xB540, 0xB541);

// ---- From chip to family ----
// A chip tells its JEDEC id in the revision mailbox. "Variant" is the flag NQD_ADAPTER_VARIANT of the board's row.

/// The devices whose family is settled without asking the chip: a block that is all JORUNDE_L, and one device that is
/// JORUNDE_I as a variant and its own family otherwise.
inline constexpr uint16_t kJorundeBlockMask = 0xFF00;
inline constexpr uint16_t kJorundeTwinDevice = JORUNDE_H;

/// The one device that always has its JEDEC id in word 3 of the reply.
inline constexpr uint16_t kOldRevisionLayoutDevice = JORUNDE_F;

inline constexpr uint16_t kJedecKelvash = 0x2A11;  // device KELVASH_A; else KELVASH_C with the large SRAM, or KELVASH_B
inline constexpr uint16_t kJedecOrvela = 0x2A12;   // kOrvelaOwnFamilyIds; ORVELA_C or a variant of it
inline constexpr uint16_t kJedecHalvane = 0x2A13;  // devices HALVANE_D and HALVANE_E; HALVANE_A or a variant of it
inline constexpr uint16_t kJedecUnlisted = 0x2A14; // UNLISTED
inline constexpr uint16_t kJedecJorundeF = 0x2A15; // JORUNDE_F
inline constexpr uint16_t kJedecQuennet = 0x2A16;  // kQuennetIds, else QUENNET_A
inline constexpr uint16_t kJedecMavrel = 0x2A17;   // kMavrelOwnFamilyIds; kMavrelChannels, else as MAVREL_E
inline constexpr uint16_t kJedecLirrow = 0x2A18;   // kLirrowOwnFamilyIds; kLirrowChannels, else as LIRROW_E
inline constexpr uint16_t kJedecJorundeA = 0x2A19; // JORUNDE_D as a variant, else JORUNDE_A
inline constexpr uint16_t kJedecJorundeG = 0x2A1A; // JORUNDE_D as a variant, else JORUNDE_G
inline constexpr uint16_t kJedecJorundeJ = 0x2A1B; // JORUNDE_I as a variant; device JORUNDE_K; else JORUNDE_J
inline constexpr uint16_t kJedecJorundeC = 0x2A1C; // device JORUNDE_E, else JORUNDE_C
inline constexpr uint16_t kJedecVosk = 0x2A1D;     // kVoskOwnFamilyIds; kVoskChannels, else as VOSK_C
inline constexpr uint16_t kJedecJorundeB = 0x2A1E; // JORUNDE_B
inline constexpr uint16_t kJedecJxi4 = 0x2B20;     // tells nothing; see kJxi4OwnFamilyIds

// Devices that are their own family.
inline constexpr auto kOrvelaOwnFamilyIds = idSet(ORVELA_A, ORVELA_B, ORVELA_D, ORVELA_E, ORVELA_G, DRAVIK);
inline constexpr auto kQuennetIds = idSet(QUENNET_A, QUENNET_B, QUENNET_C);
inline constexpr auto kMavrelOwnFamilyIds = idSet(MAVREL_A, MAVREL_B, MAVREL_F, GORVIK_A, GORVIK_B);
inline constexpr auto kLirrowOwnFamilyIds = idSet(LIRROW_A, LIRROW_B);
inline constexpr auto kVoskOwnFamilyIds = idSet(VOSK_A, VOSK_E);
inline constexpr auto kJxi4OwnFamilyIds = idSet(kIstrelmoorFcoeIds[0], kIstrelmoorFcoeIds[1], kNerithFcoeIds[0],
                                                kOsvandaFcoeIds[0], kBriskoFcIds[0], kBriskoFcoeIds[0]);

/// A device that is sold with one channel, as its own family, and with two.
struct ChannelVariants {
    uint16_t single;
    uint16_t dual;
};

// The first row of each is the chip's base device, which also stands for the devices that are not listed.
inline constexpr std::array<ChannelVariants, 3> kMavrelChannels{
    {{MAVREL_E, MAVREL_G}, {MAVREL_C, MAVREL_D}, {MAVREL_H, MAVREL_I}}};
inline constexpr std::array<ChannelVariants, 3> kLirrowChannels{
    {{LIRROW_E, LIRROW_F}, {LIRROW_C, LIRROW_D}, {LIRROW_G, LIRROW_H}}};
inline constexpr std::array<ChannelVariants, 2> kVoskChannels{{{VOSK_C, VOSK_D}, {VOSK_B, VOSK_F}}};

// ---- Families with a property of their own ----

inline constexpr uint16_t kFamilyWithoutDiagnostics = JORUNDE_F;
inline constexpr uint16_t kFamilyWithoutWwnManagement = JORUNDE_L;

/// Its boot BIOS is built in, and so counts as enabled when flash cannot tell.
inline constexpr uint16_t kFamilyWithBuiltInBootBios = HALVANE_A;

/// Families that also have PCI Express models, which only the VPD tells apart (kPciExpressModels).
inline constexpr auto kMixedBusFamilies = idSet(LIRROW_E, LIRROW_F, LIRROW_G, LIRROW_H);

/// Families with the "temperature" capability.
inline constexpr auto kTemperatureFamilies =
    idSet(ORVELA_A, ORVELA_B, ORVELA_C, ORVELA_D, ORVELA_E, ORVELA_F, ORVELA_G, ORVELA_BLADE, PAVRUNE, CENDRAL, DRAVIK,
          HALVANE_A, HALVANE_B, HALVANE_C, HALVANE_D, HALVANE_E);

/// Families that are also built for IBM pSeries hosts.
inline constexpr auto kPSeriesFamilies = idSet(LIRROW_E, LIRROW_F, MAVREL_E, MAVREL_G, ORVELA_C);

/// Families that keep a non-volatile event log.
inline constexpr auto kNvLogFamilies = idSet(ORVELA_C, ORVELA_G, ORVELA_D);

/// Families for which the local adapter record sets flag 0x1: those with an FCoE ASIC.
inline constexpr auto kCeeFamilies = kGorvikIds;

/// NIC functions whose controller gives no FAT and EFD dumps.
inline constexpr auto kNicIdsWithoutEfdDump = kBriskoNicIds;

} // namespace rized
