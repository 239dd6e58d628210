// The text of an IP address.
#include "frame/ip_text.h"

#include "base/text.h"

#include <algorithm>
#include <array>

namespace rized {
namespace {

std::string joinWords(std::span<const uint16_t> words)
{
    std::string text;
    for (const uint16_t word : words)
        text += formatText(text.empty() ? "%x" : ":%x", word);
    return text;
}

std::string ipv6Text(const RM_IP_INFO& address)
{
    std::array<uint16_t, 8> words{};
    ByteReader reader{address.address, ByteOrder::Big};
    std::ranges::generate(words, [&] { return reader.u16(); });

    // The last word is always written, so it is no part of the run.
    auto* const last = words.end() - 1;
    auto* const runStart = std::find(words.begin(), last, 0);
    auto* const runEnd = std::find_if(runStart, last, [](uint16_t word) { return word != 0; });
    if (runStart == runEnd)
        return joinWords(words);
    return joinWords({words.begin(), runStart}) + "::" + joinWords({runEnd, words.end()});
}

} // namespace

std::string CRM_IPtoStrA(const RM_IP_INFO& address)
{
    if ((address.flags & RM_IP_FLAG_IPV6) != 0)
        return ipv6Text(address);
    const uint8_t* bytes = address.address;
    return formatText("%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
}

} // namespace rized
