// The text "name=value" with which a caller changes a parameter.
#pragma once

#include "queries/driver/numbers.h"
#include "queries/driver/running_driver.h"

namespace rized {

struct Assignment {
    std::string_view name;
    int64_t number = 0;
    Radix radix = Radix::Decimal;

    /// As the driver sees it: -1 is all ones.
    uint32_t value() const { return static_cast<uint32_t>(number); }

    bool isInRangeOf(const DriverParamEntry& parameter) const;
};

/// Nothing without an '=' and a number after it. The name points into the text.
std::optional<Assignment> parseAssignment(std::string_view text);

/// An assignment together with the driver's record of its parameter.
struct ParameterChange : Assignment {
    uint32_t index = 0; ///< in the driver's list
    DriverParamEntry parameter{};

    bool isInRange() const { return isInRangeOf(parameter); }
    bool restoresDefault() const { return value() == parameter.def; }
};

/// Finds the parameter, whatever the case of its name. RM_STATUS_ERROR_PARAMETER_VALUE or RM_STATUS_ERROR_DP_BAD_NAME.
RM_STATUS resolveAssignment(const DriverParamList& parameters, std::string_view text, ParameterChange& change);

/// Reads the port's list, resolves the assignment and checks its range, for a change of a file.
RM_STATUS preparePermanentChange(HBA_NAME port, std::string_view text, ParameterChange& change);

} // namespace rized
