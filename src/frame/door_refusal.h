// Where a road turns the door's refusal into a status, the log says what stood at the name. The name may be a peer's,
// so it is shown as printable text.
#pragma once

#include "base/file_door.h"
#include "base/text.h"
#include "frame/log.h"

#include <string>

namespace rized {

// For what any of the door's functions gave: a DoorFile, a DoorOutcome or a DoorListing.
template <typename Door>
void traceRefusal(const std::string& path, const Door& door)
{
    if (!door && door.refusal != nullptr)
        trace(Log::Error, "\nRefused %s: %s\n", printableText(path).c_str(), door.refusal);
}

} // namespace rized
