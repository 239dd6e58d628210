// A board's chip class: the first rule that accepts its family decides, and some families are told apart by model.
#include "frame/chip_class.h"

#include "frame/board_map.h"
#include "frame/board_vpd.h"
#include "platform/chips.h"

#include <algorithm>
#include <array>

namespace rized {
namespace {

struct ClassRule {
    bool (*accepts)(uint32_t family);
    ChipClass chipClass;
};

// The first rule that accepts a family decides.
constexpr auto kClassRules = std::to_array<ClassRule>({
    {isMavrelBoard, ChipClass::Mavrel},
    {isOrvelaBoard, ChipClass::Orvela},
    {isLirrowBoard, ChipClass::Lirrow},
    {isVoskBoard, ChipClass::Vosk},
    {isKelvashBoard, ChipClass::Kelvash},
    {isJorundeBoard, ChipClass::Jorunde},
    {isBriskoBoard, ChipClass::Brisko},
    {isWavebreakerBoard, ChipClass::Wavebreaker},
});

} // namespace

ChipClass IsPCIExpressUsingDeviceID(uint32_t family)
{
    const auto* rule = std::ranges::find_if(kClassRules, [&](const ClassRule& row) { return row.accepts(family); });
    return rule != kClassRules.end() ? rule->chipClass : ChipClass::Jorunde;
}

ChipClass IsPCIExpressUsingBoardNum(int board)
{
    if (board < 0)
        return ChipClass::NoBoard;

    const uint32_t family = AdapterFamily(board);
    const ChipClass byFamily = IsPCIExpressUsingDeviceID(family);
    if (byFamily == ChipClass::Jorunde && board >= kFirstConvergedBoard)
        return ChipClass::Wavebreaker;
    if (kMixedBusFamilies.contains(family) && std::ranges::count(kPciExpressModels, vpdModelName(board)) != 0)
        return ChipClass::Mavrel;
    return byFamily;
}

ChipClass IsPCIExpressUsingHbaName(HBA_NAME name)
{
    return IsPCIExpressUsingBoardNum(TvnGetBoardNumber(name));
}

} // namespace rized
