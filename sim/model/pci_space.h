// PCI configuration space.
#pragma once

#include "core/state.h"

namespace sim {

// The space of a function described like a board's field "pci": 4096 bytes on PCI Express, else 256. The field
// "bytes", as in {"0x34": "00"}, lays hexadecimal bytes over it.
Bytes makePciSpace(const Json& pci, bool multiFunction);

Bytes pciSpace(uint32_t board);

// As sysfs names it: "0000:03:00.1".
std::string pciAddress(uint32_t board);

} // namespace sim
