// What a board sees on its link.
//
// The host's "fabrics" each have a "name" and "ports" (sim/hosts/san.json shows their fields). A board is attached to
// the fabric that its field "fabric" names, by default "main", and sees that fabric's ports and the host's other boards
// on it while their links are up. All of this needs a StateLock.
#pragma once

#include "core/state.h"

namespace sim {

bool linkIsUp(uint32_t board);

// Null when the board is attached to none, or its link is down.
const Json* fabricOf(uint32_t board);

// The address that the fabric has given the board, or 0.
uint32_t fcIdOf(uint32_t board);

std::vector<Json> discoveredPorts(uint32_t board);

// The discovered port whose field `key` ("wwpn", "wwnn") holds these bytes.
std::optional<Json> findDiscoveredPort(uint32_t board, const char* key, std::span<const uint8_t> name);

// The fabric's name server: the answer to a common-transport request.
Bytes askNameServer(uint32_t board, std::span<const uint8_t> request);

} // namespace sim
