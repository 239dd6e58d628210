// Reading the console's arguments as texts, numbers and addresses.
#include "cnatree/console/arguments.h"

#include "base/text.h"

namespace rized {
namespace {

constexpr size_t kLongestIPv4Text = 15;
constexpr size_t kMacTextLength = 17;

RM_STATUS parseBytes(std::span<uint8_t> bytes, std::string_view text, char separator, int base)
{
    const auto parts = splitFields(text, separator);
    if (parts.size() != bytes.size())
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    for (size_t index = 0; index < bytes.size(); ++index) {
        const std::optional<uint64_t> value = parseUnsigned(parts[index], base);
        if (!value || *value > UINT8_MAX)
            return RM_STATUS_ERROR_PARAMETER_VALUE;
        bytes[index] = static_cast<uint8_t>(*value);
    }
    return RM_STATUS_OK;
}

} // namespace

std::string ConsoleArguments::text(size_t position) const
{
    const char* given = texts_[position - 1];
    return given != nullptr ? given : "";
}

uint32_t ConsoleArguments::number(size_t position) const
{
    const std::string given = text(position);
    const bool isHex = given.starts_with("0x") || given.starts_with("0X");
    return isHex ? static_cast<uint32_t>(parseTreeHex(given)) : parseTreeDecimal(given);
}

bool ConsoleArguments::optionalAddress(size_t position, MalIPv4Bytes& address) const
{
    return text(position).empty() || MAL_StrToIpAddress(address, text(position)) == RM_STATUS_OK;
}

bool ConsoleArguments::optionalAddress(size_t position, MalMacBytes& address) const
{
    return text(position).empty() || MAL_StrToMacAddress(address, text(position)) == RM_STATUS_OK;
}

RM_STATUS MAL_StrToIpAddress(MalIPv4Bytes& address, std::string_view text)
{
    return text.size() <= kLongestIPv4Text ? parseBytes(address, text, '.', 10) : RM_STATUS_ERROR_PARAMETER_VALUE;
}

RM_STATUS MAL_StrToMacAddress(MalMacBytes& address, std::string_view text)
{
    return text.size() == kMacTextLength ? parseBytes(address, text, '-', 16) : RM_STATUS_ERROR_PARAMETER_VALUE;
}

} // namespace rized
