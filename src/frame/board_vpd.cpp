// Reading a board's VPD from the driver, and matching a type and id in its lists of program types.
#include "frame/board_vpd.h"

#include "base/text.h"

#include <algorithm>

namespace rized {
namespace {

constexpr size_t kLongestProgramTypeList = 256;

// Only the last two digits count, and what is no number matches nothing.
bool isHexByte(std::string_view digits, uint8_t wanted)
{
    if (digits.starts_with("0X"))
        digits.remove_prefix(2);
    const auto number = parseUnsigned(digits, 16);
    return number && static_cast<uint8_t>(*number) == wanted;
}

} // namespace

uint32_t TVNNQDGetVPD(int board, NqdVpdInfo& info)
{
    info = {.version = NQD_VPD_INFO_VERSION};
    return GetVPDInfo(static_cast<uint32_t>(board), &info, sizeof info);
}

std::string vpdModelName(int board)
{
    NqdVpdInfo info;
    return std::string{TVNNQDGetVPD(board, info) == NQD_OK ? fieldText(info.modelName) : ""};
}

uint32_t GetHbaChannelNumber(int board)
{
    NqdVpdInfo info;
    return TVNNQDGetVPD(board, info) == NQD_OK && fieldText(info.channel) == "1" ? 1 : 0;
}

bool checkVPDProgType(std::string_view list, uint8_t programType, uint8_t id)
{
    if (list.size() >= kLongestProgramTypeList) {
        // The list fills its field, so its last id may be cut.
        list = list.substr(0, kLongestProgramTypeList);
        list = list.substr(0, list.find_last_of(",T"));
    }

    const auto groups = splitFields(list, 'T');
    for (size_t i = 1; i < groups.size(); ++i) {
        const size_t colon = groups[i].find(':');
        if (colon != std::string_view::npos && isHexByte(groups[i].substr(0, colon), programType)) {
            return std::ranges::any_of(splitWords(groups[i].substr(colon + 1), ", "),
                                       [&](std::string_view digits) { return isHexByte(digits, id); });
        }
    }
    return false;
}

} // namespace rized
