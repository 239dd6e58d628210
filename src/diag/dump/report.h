// The readable sections of a port's dump. A section whose data cannot be read is left out, and the dump goes on; a
// write that fails shows when the files are closed. The caller must not hold the port's semaphore.
#pragma once

#include "diag/dump/dump_set.h"
#include "queries/attributes/adapter_details.h"

namespace rized {

enum class FunctionKind { FibreChannel, NicOrIscsi, Fcoe, BriskoFc, BriskoConverged };

constexpr bool isBriskoKind(FunctionKind kind)
{
    return kind == FunctionKind::BriskoFc || kind == FunctionKind::BriskoConverged;
}

/// What is known of the port that is being dumped. A NIC or iSCSI function has no attributes.
struct DumpedPort {
    HBA_NAME name{};
    uint32_t board = 0;
    uint32_t family = 0;
    FunctionKind kind = FunctionKind::FibreChannel;

    HBA_ADAPTERATTRIBUTES adapter{};
    HBA_PORTATTRIBUTES port{};
    AddlHbaAttributes details{};
};

/// The version text of the adapter access library.
std::string accessLibraryVersion();

/// The operating system, the driver and this library.
void Dump_RevisionInfo(const DumpedPort& port, DumpSet& files);

/// Model, names, serial number, firmware, boot code and transceiver.
void Dump_HbaInfo(const DumpedPort& port, DumpSet& files);

/// The running driver's parameters, and the lines of its configuration file.
void Dump_DriverParams(HBA_NAME port, DumpSet& files);

void Dump_ConfigRegions(uint32_t board, DumpSet& files);

} // namespace rized
