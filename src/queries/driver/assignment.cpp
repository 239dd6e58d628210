// Parsing and checking an assignment.
#include "queries/driver/assignment.h"

#include "base/text.h"

namespace rized {

bool Assignment::isInRangeOf(const DriverParamEntry& parameter) const
{
    // A number of more than 32 bits must not wrap round into the range.
    return number >= INT32_MIN && number <= UINT32_MAX && value() >= parameter.low && value() <= parameter.high;
}

std::optional<Assignment> parseAssignment(std::string_view text)
{
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;

    const std::string_view value = text.substr(equals + 1);
    const Radix radix = radixOf(value);
    const auto number = leadingNumber(value.substr(radix == Radix::Hexadecimal ? kHexPrefix.size() : 0), radix);
    if (!number)
        return std::nullopt;
    return Assignment{text.substr(0, equals), *number, radix};
}

RM_STATUS resolveAssignment(const DriverParamList& parameters, std::string_view text, ParameterChange& change)
{
    const auto assignment = parseAssignment(text);
    if (!assignment)
        return RM_STATUS_ERROR_PARAMETER_VALUE;

    for (uint32_t index = 0; index < parameters.size(); ++index) {
        if (equalsIgnoringCase(parameters[index].name, assignment->name)) {
            change = {*assignment, index, parameters[index]};
            return RM_STATUS_OK;
        }
    }
    return RM_STATUS_ERROR_DP_BAD_NAME;
}

RM_STATUS preparePermanentChange(HBA_NAME port, std::string_view text, ParameterChange& change)
{
    DriverParamList parameters;
    if (const RM_STATUS status = GetCfgParamUnix(port, parameters); status != RM_STATUS_OK)
        return status;
    if (const RM_STATUS status = resolveAssignment(parameters, text, change); status != RM_STATUS_OK)
        return status;
    return change.isInRange() ? RM_STATUS_OK : RM_STATUS_ERROR_DP_OUT_OF_RANGE;
}

} // namespace rized
