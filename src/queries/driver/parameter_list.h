// The lists that callers get: a selection of the driver's parameters, with `dyn` in the callers' codes.
#pragma once

#include "base/text.h"
#include "queries/driver/running_driver.h"

#include <span>

namespace rized {

enum class ListKind { LinuxPort, LinuxGlobal, VMwareGlobal, SolarisPort, SolarisGlobal };

/// Reads the driver's parameters and keeps those of that list. In a global list `cur` starts as the default.
RM_STATUS selectParameters(HBA_NAME port, ListKind kind, DriverParamList& list);

/// Copies a finished list into gDriverParamsBuf1.
void publishParameters(const DriverParamList& list);

/// Fills the first entries of `destination`.
void CopyDriverParams(std::span<DriverParamEntry> destination, const DriverParamList& list);

/// From any record with these fields. The texts arrive terminated.
template <typename Record>
void copyParameter(DriverParamEntry& to, const Record& from)
{
    copyText(to.name, fieldText(from.name));
    to.low = from.low;
    to.high = from.high;
    to.def = from.def;
    to.cur = from.cur;
    to.exp = from.exp;
    to.dyn = from.dyn;
    copyText(to.desc, fieldText(from.desc));
}

} // namespace rized
