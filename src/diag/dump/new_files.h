// New files in the dump directory. The management groups may write that directory, so a member could put a link, a
// FIFO or a device under the name of the next dump: such a name, a link of root's too, is replaced, and never written
// through or waited on.
#pragma once

#include "base/descriptor.h"

#include <string>

namespace rized {

/// A new file of that name, open for writing. Whatever stood under the name, an earlier dump of the same second among
/// them, is removed first and never opened; a directory there fails.
Stream createDumpStream(const std::string& path);

} // namespace rized
