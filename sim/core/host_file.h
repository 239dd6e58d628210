// Reads the description of a host.
//
// A host (sim/hosts/NAME.json) lists "adapters". Each names its "kind" (sim/adapters/KIND.json), may override any of
// the kind's fields, and may stand for "count" equal adapters; a bare text is a kind without changes. A kind or a host
// may extend another with "extends". Every host extends sim/hosts/empty.json. Files may hold comments.
#pragma once

#include "core/state.h"

namespace sim {

// Takes a host's name, a list of adapters or a whole description, and returns the description with everything filled
// in. Throws an error whose text says what to mend.
Json describeHost(const Json& host);

// Any other data file under sim/.
Json readDataFile(const std::string& relativePath);

} // namespace sim
