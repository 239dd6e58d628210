// What the log says about a management command.
#pragma once

#include "remote/ct/sender.h"

namespace rized::ct {

void traceCommandStart(const Target& target, Frame request, const Response& response);

// Dumps as much of a frame as LOG_MODE asks for.
void traceRequest(ByteView wire);
void traceResponse(ByteView wire);

// `rejected` tells that the status stands for a reject of the peer.
void traceOutcome(const Target& target, uint32_t code, RM_STATUS status, bool rejected);

} // namespace rized::ct
