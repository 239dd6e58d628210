// Reading and writing parameter values.
#include "queries/driver/numbers.h"

#include "base/text.h"

#include <cstdlib>

namespace rized {

std::optional<int64_t> leadingNumber(std::string_view text, Radix radix)
{
    const std::string terminated{text};
    char* end = nullptr;
    const int64_t number = std::strtoll(terminated.c_str(), &end, static_cast<int>(radix));
    if (end == terminated.c_str())
        return std::nullopt;
    return number;
}

Radix radixOf(std::string_view value)
{
    return value.starts_with(kHexPrefix) ? Radix::Hexadecimal : Radix::Decimal;
}

std::optional<uint32_t> assignedValue(std::string_view setting)
{
    const size_t equals = setting.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    const std::string_view value = trimLeft(setting.substr(equals + 1));
    const auto number = leadingNumber(value, radixOf(value));
    if (!number)
        return std::nullopt;
    return static_cast<uint32_t>(*number);
}

std::string valueText(uint32_t value, Radix radix)
{
    return radix == Radix::Hexadecimal ? formatText("0x%x", value) : std::to_string(static_cast<int32_t>(value));
}

} // namespace rized
