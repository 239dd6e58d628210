// Writing and parsing names, MAC addresses and numbers, and copying a text answer into the caller's room.
#include "model/convert.h"

#include "base/clock.h"
#include "base/text.h"
#include "frame/wwn_text.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace rized {

std::string Convert::toString(HBA_NAME name)
{
    return wwnText(name);
}

std::string Convert::MACtoString(const std::array<uint8_t, 6>& mac)
{
    return toHex(mac, LetterCase::Lower, "-");
}

bool Convert::isValidMACAddress(const std::array<uint8_t, 6>& mac)
{
    return !allBytesAre(mac, 0);
}

HBA_NAME Convert::StringToHbaName(const std::string& text)
{
    HBA_NAME name{};
    const char* next = text.c_str();
    for (uint8_t& byte : name.bytes) {
        char* end = nullptr;
        byte = static_cast<uint8_t>(std::strtol(next, &end, 16));
        if (*end == '\0')
            break;
        next = end + 1;
    }
    return name;
}

uint32_t Convert::StringToInt32(const std::string& text)
{
    constexpr std::string_view kHexPrefix = "0x";
    if (contains(text, kHexPrefix))
        return static_cast<uint32_t>(std::strtol(text.c_str() + kHexPrefix.size(), nullptr, 16));
    return static_cast<uint32_t>(std::strtol(text.c_str(), nullptr, 10));
}

uint32_t Convert::GenerateRandomNear(uint32_t number)
{
    // The C library's generator belongs to the hosting process, so it is not reseeded here.
    constexpr uint32_t kSpread = 10;
    std::minstd_rand generator{static_cast<uint32_t>(clock::wallSeconds())};
    return number + static_cast<uint32_t>(generator() % kSpread);
}

bool isMissingText(std::string_view text)
{
    constexpr std::array<std::string_view, 7> kMissing{"", "Not Available", "not available", "na", "NA", "n/a", "N/A"};
    return std::ranges::find(kMissing, text) != kMissing.end();
}

void copyTextAnswer(ByteSpan room, const std::string& text)
{
    copyBytes(room, bytesOf(std::string_view{text.c_str(), text.size() + 1}));
}

} // namespace rized
