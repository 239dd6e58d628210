// The maintenance console of the FCoE ASIC: one call sends one command and prints on standard output.
#pragma once

#include <rized/status.h>

#include <array>

namespace rized {

using PelkoTestArguments = std::array<uint32_t, 6>;

/// `test` is an RM_PELKO_TEST_* number.
RM_STATUS CRM_PelkoTest(uint32_t board, uint32_t test, const PelkoTestArguments& arguments);

} // namespace rized
