// Fails the socket calls of this process, as the simulated host fails its own calls. The file stands in for the C
// library's socket functions in the whole program, so only a program that lists it among its sources has it; until a
// test asks, each call goes straight through.
#pragma once

#include "core/calls.h"

#include <string>
#include <vector>

namespace rized::test::sockets {

// Begins a new journal of the socket calls of every thread, and fails none.
void clearJournal();

// The calls since, as {"call": "connect"}.
std::vector<sim::Json> journal();

// From now on, the nth call of that name and the `times` - 1 after it fail as the system would fail them.
void failCalls(const std::string& name, unsigned nth, unsigned times = 1);

// Also ends the journal.
void clearFaults();

// The sockets that this process holds open.
size_t openSockets();

} // namespace rized::test::sockets
