// From a board's chip and device id to its adapter family.
#include "access/identity.h"
#include "access/pci_config.h"
#include "access/readings.h"
#include "base/bytes.h"
#include "frame/adapter_table.h"
#include "frame/log.h"
#include "platform/nqd.h"

#include <rized/status.h>

namespace rized {
namespace {

// The JEDEC id lies in bits 27-12 of one of two words of the revision reply.
constexpr size_t kChipWord = 2;
constexpr size_t kOldChipWord = 3;
constexpr uint32_t kSmallestChipWord = 16;

constexpr uint32_t kDualChannelSramSize = 0x7FFFC;

constexpr WordField kJedecId{12, 16};

uint32_t jedecIdIn(uint32_t word)
{
    return kJedecId.of(word);
}

bool driverRunsJxi4(uint32_t board)
{
    NqdDriverInfo info{.drvInfoVer = NQD_DRIVER_INFO_V4};
    return NQD_GetDrvInfo(board, &info) == NQD_OK && info.jxiLevel == kJxi4Level;
}

bool hasSeveralFunctions(uint32_t board)
{
    PciConfigSpace config{};
    return ReadPciCfg(board, config.data(), 0, config.size()) == NQD_OK && isMultiFunction(config);
}

uint32_t channelFamily(std::span<const ChannelVariants> variants, uint32_t device, bool dual)
{
    const auto listed = std::ranges::find(variants, device, &ChannelVariants::single);
    const ChannelVariants& row = listed != variants.end() ? *listed : variants.front();
    return dual ? row.dual : row.single;
}

uint32_t kelvashFamily(uint32_t board, uint32_t device)
{
    if (device == KELVASH_A)
        return device;
    uint32_t size = 0;
    uint32_t unused = 0;
    GetMaxSramSize(board, size, unused);
    return size == kDualChannelSramSize ? KELVASH_C : KELVASH_B;
}

uint32_t orvelaFamily(uint32_t board, uint32_t device)
{
    if (device != ORVELA_C)
        return kOrvelaOwnFamilyIds.contains(device) ? device : ORVELA_C;
    if (isOrvelaBlade(board))
        return ORVELA_BLADE;
    if (isCendral(board))
        return CENDRAL;
    return isPavruneBlade(board) ? PAVRUNE : ORVELA_C;
}

uint32_t halvaneFamilyOf(uint32_t board, uint32_t device)
{
    if (device == HALVANE_A)
        return IsHalvane(board).value_or(HALVANE_A);
    return device == HALVANE_D || device == HALVANE_E ? device : HALVANE_A;
}

uint32_t jorundeFamily(uint32_t chip, uint32_t device, bool variant)
{
    switch (chip) {
    case kJedecJorundeA:
        return variant ? JORUNDE_D : JORUNDE_A;
    case kJedecJorundeB:
        return JORUNDE_B;
    case kJedecJorundeC:
        return device == JORUNDE_E ? JORUNDE_E : JORUNDE_C;
    case kJedecJorundeF:
        return JORUNDE_F;
    case kJedecJorundeG:
        return variant ? JORUNDE_D : JORUNDE_G;
    case kJedecJorundeJ:
        if (variant)
            return JORUNDE_I;
        return device == JORUNDE_K ? JORUNDE_K : JORUNDE_J;
    default:
        return 0;
    }
}

/// 0 for a chip that is not known.
uint32_t familyByChip(uint32_t board, uint32_t device, bool variant)
{
    switch (const uint32_t chip = ReadJedecID(board)) {
    case kJedecKelvash:
        return kelvashFamily(board, device);
    case kJedecOrvela:
        return orvelaFamily(board, device);
    case kJedecHalvane:
        return halvaneFamilyOf(board, device);
    case kJedecUnlisted:
        return UNLISTED;
    case kJedecQuennet:
        return kQuennetIds.contains(device) ? device : QUENNET_A;
    case kJedecMavrel:
        if (kMavrelOwnFamilyIds.contains(device))
            return device;
        return channelFamily(kMavrelChannels, device, hasSeveralFunctions(board));
    case kJedecLirrow:
        if (kLirrowOwnFamilyIds.contains(device))
            return device;
        return channelFamily(kLirrowChannels, device, hasSeveralFunctions(board));
    case kJedecVosk:
        if (kVoskOwnFamilyIds.contains(device))
            return device;
        return channelFamily(kVoskChannels, device,
                             isDCVosk(board, adapters[board].location, adapters[board].slotFunction));
    default:
        return jorundeFamily(chip, device, variant);
    }
}

} // namespace

uint32_t ReadJedecID(uint32_t board)
{
    if (driverRunsJxi4(board)) {
        MailboxCommand4 reply;
        return ReadRev4(board, reply) == RM_STATUS_OK ? jedecIdIn(reply.word(kChipWord)) : 0;
    }

    MailboxCommand reply;
    if (ReadRev(board, reply, false) != RM_STATUS_OK && ReadRev(board, reply, true) != RM_STATUS_OK)
        return 0;
    const bool oldLayout =
        reply.word(kChipWord) < kSmallestChipWord || listedDeviceId(board) == kOldRevisionLayoutDevice;
    return jedecIdIn(reply.word(oldLayout ? kOldChipWord : kChipWord));
}

uint32_t GetAdapterFamily(uint32_t board)
{
    if (board >= NQD_MAX_BOARDS) {
        rm_printf("GetAdapterFamily: board >= MAXHOSTADAPTERS. board=%d\n", board);
        return 0;
    }

    const uint32_t device = listedDeviceId(board);
    const bool variant = (adapters[board].flags & NQD_ADAPTER_VARIANT) != 0;
    if ((device & kJorundeBlockMask) == JORUNDE_L)
        return JORUNDE_L;
    if (device == kJorundeTwinDevice)
        return variant ? JORUNDE_I : device;

    if (const uint32_t family = familyByChip(board, device, variant); family != 0)
        return family;
    return kJxi4OwnFamilyIds.contains(device) ? device : 0;
}

bool isDCVosk(uint32_t board, uint32_t location, uint32_t slotFunction)
{
    for (uint32_t other = 0; other < NQD_MAX_BOARDS; ++other) {
        const uint32_t difference = adapters[other].slotFunction ^ slotFunction;
        if (other != board && adapters[other].location == location && (difference & NQD_SLOT_MASK) == 0 &&
            (difference & NQD_FUNCTION_MASK) != 0)
            return true;
    }
    return false;
}

} // namespace rized
