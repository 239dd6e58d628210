// The linker sends the library's calls of the two functions here.
#include "queries/other_systems.h"

#include <rized/status.h>

#include <optional>

namespace rized::test {
namespace {

// Puts itself between the library and two of its functions: calls arrive at the __wrap_ symbols,
// and the __real_ symbols lead to the originals. While an optional is empty the real answer goes
// through. A pretended value stays in force for later calls until another replaces it.
std::optional<uint32_t> gDriverType;
std::optional<std::string> gSystem;

} // namespace

// The labels are mangled names, so they must follow any change of namespace, name or parameters.
RM_STATUS realDriverType(HBA_NAME port, uint32_t& type) asm("__real__ZN5rized13GetDriverTypeE8HBA_NAMERj");
RM_STATUS wrappedDriverType(HBA_NAME port, uint32_t& type) asm("__wrap__ZN5rized13GetDriverTypeE8HBA_NAMERj");
std::string realSystem() asm("__real__ZN5rized19CRM_GetOsVersionStrB5cxx11Ev");
std::string wrappedSystem() asm("__wrap__ZN5rized19CRM_GetOsVersionStrB5cxx11Ev");

RM_STATUS wrappedDriverType(HBA_NAME port, uint32_t& type)
{
    // The real function runs even under a pretended type, so its status for the port still counts.
    const RM_STATUS status = realDriverType(port, type);
    type = gDriverType.value_or(type);
    return status;
}

std::string wrappedSystem()
{
    return gSystem ? *gSystem : realSystem();
}

void pretendDriverType(uint32_t type)
{
    gDriverType = type;
}

void pretendSystem(const std::string& version)
{
    gSystem = version;
}

} // namespace rized::test
