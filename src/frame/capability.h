// The three ways in which operations ask for a capability. They differ in what an unanswered question means.
#pragma once

#include <rized/features.h>

#include <cstdint>
#include <optional>

namespace rized {

/// The answer to a tag, or nothing when the question failed (as a rule, for a name that no port has).
inline std::optional<uint32_t> capabilityOf(HBA_NAME port, HbaFeatureTag tag)
{
    uint32_t value = 0;
    if (_IntGetHBAFeature(port, tag, &value) != 0)
        return std::nullopt;
    return value;
}

/// The gate in front of an operation. Only a definite "no" refuses: after a failed question the operation goes on, so
/// that its own port lookup reports the unknown name.
inline bool capabilityRefused(HBA_NAME port, HbaFeatureTag tag)
{
    return capabilityOf(port, tag) == 0U;
}

/// The test for a kind of port: true only for a definite "yes", the value 1.
inline bool hasCapability(HBA_NAME port, HbaFeatureTag tag)
{
    return capabilityOf(port, tag) == 1U;
}

} // namespace rized
