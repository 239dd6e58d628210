// The mailbox commands that the simulated firmware knows.
#pragma once

#include "nqd/mailbox.h"

namespace sim {

// status_commands.cpp
uint16_t readRevision(const Mailbox& mailbox);
uint16_t readCounters(const Mailbox& mailbox);
uint16_t readLinkErrors(const Mailbox& mailbox);
uint16_t readTopology(const Mailbox& mailbox);
uint16_t readConfiguration(const Mailbox& mailbox);
uint16_t readFruVpd(const Mailbox& mailbox);
uint16_t initLink(const Mailbox& mailbox);
uint16_t downLink(const Mailbox& mailbox);
uint16_t acknowledge(const Mailbox& mailbox);
uint16_t restart(const Mailbox& mailbox);

// name_commands.cpp
uint16_t readNvParameters(const Mailbox& mailbox);
uint16_t writeNvParameters(const Mailbox& mailbox);
uint16_t writeVolatileParameters(const Mailbox& mailbox);
uint16_t accessUla(const Mailbox& mailbox);

// region_commands.cpp
uint16_t dump(const Mailbox& mailbox);
uint16_t updateRegion(const Mailbox& mailbox);
uint16_t wipeRegionSector(const Mailbox& mailbox);
uint16_t deleteLoadEntry(const Mailbox& mailbox);

// flash_commands.cpp
uint16_t loadFlash(const Mailbox& mailbox);
uint16_t downloadProgram(const Mailbox& mailbox);
uint16_t loadArea(const Mailbox& mailbox);
uint16_t loadExpansionRom(const Mailbox& mailbox);

// test_calls.cpp
uint16_t accessBeacon(const Mailbox& mailbox);
uint16_t copyAcrossTheBus(const Mailbox& mailbox);

// dump_sources.cpp
uint16_t readEventLogStatus(const Mailbox& mailbox);
uint16_t readEventLog(const Mailbox& mailbox);

// security_commands.cpp
uint16_t securityCommand(const Mailbox& mailbox);

// jxi_config.cpp
uint16_t jxiConfig(const Mailbox& mailbox);

} // namespace sim
