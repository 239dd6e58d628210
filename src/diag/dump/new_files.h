// New files in the dump directory. The management groups may write that directory, so a member could put a link, a
// FIFO or a device under the name of the next dump: such a name, a link of root's too, is replaced, and never written
// through or waited on.
#pragma once

#include "base/descriptor.h"

#include <rized/status.h>

#include <functional>
#include <string>
#include <string_view>

namespace rized {

/// A new file of that name, open for writing. Whatever stood under the name, an earlier dump of the same second among
/// them, is removed first and never opened; a directory there fails.
Stream createDumpStream(const std::string& path);

/// The two names of a file in a private directory.
struct PrivateName {
    std::string reached; ///< what to write it by: no rename in the dump directory can point it elsewhere
    std::string shown;   ///< where a person finds it in the dump directory while it is written
};

/// For a file that the converged adapters' library writes itself, by name. `write` gets a name in a directory that only
/// root may write; what it leaves there under `name` is then moved to `path`, in place of whatever stands there, also
/// after a failure, since it may be all there will be. Returns the status of `write`, or RM_STATUS_ERROR_DUMP_CREATE
/// when it succeeded but left no file that could be moved, or when the directory could not be made.
RM_STATUS writeThroughPrivateName(const std::string& path, std::string_view name,
                                  const std::function<RM_STATUS(const PrivateName& privateName)>& write);

/// Removes the private directories in the dump directory, with what is in them: those that interrupted dumps left, and,
/// as with the partial core files beside them, those of a dump under way.
void removeAbandonedPrivateDirectories();

} // namespace rized
