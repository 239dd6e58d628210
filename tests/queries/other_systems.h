// On Linux the library finds only two driver types and one kind of system. These make it meet the others.
#pragma once

#include <cstdint>
#include <string>

namespace rized::test {

void pretendDriverType(uint32_t type);
void pretendSystem(const std::string& version);

} // namespace rized::test
