// The maintenance console of the management tree. docs/tree-console.md lists its commands.
#pragma once

#include <rized/cna_tree.h>

#include <array>

namespace rized {

/// Runs one command. Any of the texts may be null.
RM_STATUS CRM_MalTest(uint32_t command, const std::array<const char*, 6>& texts);

} // namespace rized
