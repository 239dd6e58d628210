// The checks for addresses that are to be kept, and the conversions between values and the tree's texts.
#include "cnatree/values.h"

#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace rized {
namespace {

bool isNew(std::span<const uint8_t> address)
{
    return !allBytesAre(address, 0x00) && !allBytesAre(address, 0xFF);
}

constexpr size_t kIPv6Groups = 8;

// False for a group of more than four digits.
bool storeGroups(const std::vector<std::string_view>& groups, size_t index, MalIPv6Bytes& address)
{
    for (const std::string_view group : groups) {
        if (group.size() > 4)
            return false;
        const uint64_t value = parseTreeHex(group);
        address[2 * index] = static_cast<uint8_t>(value >> 8);
        address[2 * index + 1] = static_cast<uint8_t>(value);
        ++index;
    }
    return true;
}

} // namespace

bool isIpAddressAllZeros(const MalIPv4Bytes& address)
{
    return allBytesAre(address, 0);
}

bool isIpv6AddressAllZeros(const MalIPv6Bytes& address)
{
    return allBytesAre(address, 0);
}

bool isNewIpAddress(const MalIPv4Bytes& address)
{
    return isNew(address);
}

bool isNewIpv6Address(const MalIPv6Bytes& address)
{
    return isNew(address);
}

bool isNewMacAddress(const MalMacBytes& address)
{
    return isNew(address);
}

bool isNewAddress(const MalIpAddress& address)
{
    return address.isIPv6 ? isNew(address.IPv6.address) : isNew(address.IPv4);
}

bool IsIpv4(std::string_view text)
{
    int dots = 0;
    int digits = 0;
    for (const char character : text) {
        if (digits == 4 || dots == 4)
            break;
        if (character == '.') {
            ++dots;
            digits = 0;
        } else if (character >= '0' && character <= '9') {
            ++digits;
        } else {
            return false;
        }
    }
    return dots == 3;
}

MalIPv6Bytes MAL_IPv6_StrToBin(std::string_view text)
{
    text = text.substr(0, text.find_first_not_of("0123456789abcdefABCDEF:"));
    const auto colons = static_cast<size_t>(std::ranges::count(text, ':'));
    const size_t gap = text.find("::");
    const bool hasGap = gap != std::string_view::npos;
    if (colons >= kIPv6Groups || text.rfind("::") != gap || (!hasGap && colons != kIPv6Groups - 1))
        return {};

    const auto before = splitWords(text.substr(0, gap), ":");
    const auto after = splitWords(hasGap ? text.substr(gap) : std::string_view{}, ":");
    MalIPv6Bytes address{};
    if (!storeGroups(before, 0, address) || !storeGroups(after, kIPv6Groups - after.size(), address))
        return {};
    return address;
}

std::string treeDecimal(uint32_t value)
{
    return std::to_string(static_cast<int32_t>(value));
}

std::string treeHex(uint32_t value)
{
    return formatText("0x%x", value);
}

std::string treeText(const MalIPv4Bytes& address)
{
    return formatText("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
}

std::string treeText(const MalMacBytes& address)
{
    return toHex(address, LetterCase::Lower, "-");
}

std::string treeText(const MalIpAddress& address)
{
    return address.isIPv6 ? Ipv6AddressToString(address.IPv6.address) : treeText(address.IPv4);
}

std::string Ipv6AddressToString(const MalIPv6Bytes& address)
{
    std::string text;
    for (size_t group = 0; group < kIPv6Groups; ++group)
        text += formatText("%s%02x%02x", group == 0 ? "" : ":", address[2 * group], address[2 * group + 1]);
    return text;
}

bool isAnyOf(std::string_view text, std::initializer_list<std::string_view> words)
{
    return std::ranges::any_of(words, [&](std::string_view word) { return equalsIgnoringCase(text, word); });
}

uint32_t parseTreeDecimal(std::string_view text)
{
    return static_cast<uint32_t>(std::strtoull(std::string{text}.c_str(), nullptr, 10));
}

uint64_t parseTreeHex(std::string_view text, uint64_t otherwise)
{
    const std::string terminated{text};
    char* end = nullptr;
    const uint64_t value = std::strtoull(terminated.c_str(), &end, 16);
    return end == terminated.c_str() ? otherwise : value;
}

RM_STATUS MAL_StrToByteArray(std::span<uint8_t> bytes, std::string_view text, uint32_t& length)
{
    if (bytes.size() > kMalMaxByteArray)
        return RM_STATUS_ERROR_ARG;
    length = static_cast<uint32_t>((text.size() + 1) / 2);
    if (length > bytes.size())
        return RM_STATUS_ERROR_MORE_DATA;

    for (size_t index = 0; index < length; ++index) {
        const std::string_view pair = text.substr(2 * index, 2);
        bytes[index] = 0;
        std::from_chars(pair.data(), pair.data() + pair.size(), bytes[index], 16);
    }
    return RM_STATUS_OK;
}

} // namespace rized
