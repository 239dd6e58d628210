// The simulated host as a test sees it. Most tests begin with startOn("default") or startOn(adapters({...})).
#pragma once

#include "core/boards.h"
#include "core/calls.h"
#include "core/host.h"
#include "frame/hba_name.h"

#include <gmock/gmock.h>
#include <iosfwd>
#include <optional>
#include <string>

void PrintTo(const HBA_NAME& name, std::ostream* stream);

namespace rized::test {

using sim::Json;

// A host with just these adapters: each a kind, or an object with "kind" and the fields that differ.
inline Json adapters(std::initializer_list<Json> list)
{
    return Json(std::vector<Json>(list));
}

// Calls LRM_InitLib, and ends the test unless it succeeds.
void startLibrary();

// Installs the host (a name, a list of adapters or a whole description), starts the library and clears the journal.
void startOn(const Json& host);

// Writes rm.conf with this LOG_MODE. It is read at start-up, so this goes between installHost and startLibrary.
void setLogMode(uint32_t bits);
std::string logText();

// From sixteen hexadecimal digits, with or without colons; fewer are filled up with zeros.
HBA_NAME nameFrom(std::string_view digits);

// The running port name of a board.
HBA_NAME portName(uint32_t board);

inline constexpr HBA_NAME kUnknownPort{{0x10, 0x00, 0xde, 0xad, 0xbe, 0xef, 0x00, 0x01}};

// The value of a named semaphore of the host, if there is one by that name.
std::optional<int> semaphoreValue(const std::string& name);

// Whether no HBA API handle of this process is open and no named semaphore of the host is taken.
testing::AssertionResult nothingIsHeld();

} // namespace rized::test
