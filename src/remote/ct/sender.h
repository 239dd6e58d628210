// Sending a management command to another host.
#pragma once

#include "remote/ct/frame.h"

#include <rized/types.h>

#include <algorithm>

namespace rized::ct {

struct Target {
    HBA_NAME host; // an IP handle chooses TCP
    HBA_NAME port; // the adapter port on that host
};

struct Response {
    // Before each send, so that nothing of an earlier answer is taken for the new one.
    void reset()
    {
        std::ranges::fill(room.first(std::min(kPreambleSize, room.size())), 0);
        length = static_cast<uint32_t>(room.size());
    }

    ByteSpan received() const { return room.first(std::min<size_t>(length, room.size())); }
    Frame frame() const { return Frame{received()}; }

    ByteSpan room;
    uint32_t length = static_cast<uint32_t>(room.size()); // as the peer gave it, so possibly more than the room
};

// Gives the frame the next transaction id, unless it has one.
void stampTransactionId(Frame frame);

// IssueMgmtCmd for a request that has its transaction id. The request is not changed.
RM_STATUS sendCommand(const Target& target, Frame request, Response& response, uint32_t timeoutSeconds);

} // namespace rized::ct
