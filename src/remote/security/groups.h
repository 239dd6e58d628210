// The four operating-system groups that carry management rights.
#pragma once

#include <rized/security.h>

#include <array>
#include <optional>
#include <string>

namespace rized {

struct ManagementGroup {
    uint32_t number;
    const char* name;
};

inline constexpr std::array kManagementGroups{
    ManagementGroup{RM_GROUP_LOCAL_USER, "qvmlocaluser"},
    ManagementGroup{RM_GROUP_USER, "qvmuser"},
    ManagementGroup{RM_GROUP_LOCAL_ADMIN, "qvmlocaladmin"},
    ManagementGroup{RM_GROUP_ADMIN, "qvmadmin"},
};

// The first such group in the user's own group list, or else the lowest-numbered one that lists the user as a member.
std::optional<uint32_t> getUserGroup(const std::string& userName);

} // namespace rized
