// The host's boards: one for each Fibre Channel or FCoE port, numbered as the adapter access library numbers them.
//
// An adapter with "ports": N gives N boards. A board's document starts as a copy of its adapter, with entry n of the
// adapter's list "port" laid over it for port n. Unless the host file gives them, these are made up, each unique:
//
//     adapter: "index", "serialNumber", "pciBus"
//     board:   "number", "portIndex", "pciFunction", and the running names "wwpn" and "wwnn"
#pragma once

#include "core/state.h"

namespace sim {

inline std::string boardDocument(uint32_t number)
{
    return "board/" + std::to_string(number);
}

// These need a StateLock.
uint32_t boardCount();
const Json& board(uint32_t number);
Json& editBoard(uint32_t number);
std::optional<uint32_t> findBoard(std::string_view wwpn);

// Makes the boards, and lists each adapter's board numbers in its field "boards".
void installBoards();

} // namespace sim
