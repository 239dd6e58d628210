// The files that the converged adapters' library opens by their names. It opens them itself, as root, and would follow
// a link or wait on a FIFO that a member of a management group left under the name, so it only ever gets names in a
// directory of root's own: what it writes is moved into place afterwards, and what it reads is a copy of the bytes
// that were read here, through root's links alone.
#pragma once

#include "base/private_directory.h"

#include <rized/status.h>

#include <functional>
#include <string>
#include <string_view>

namespace rized {

using WithPrivateName = std::function<RM_STATUS(const PrivateName& file)>;

/// For a file that the library writes. `write` gets the name `name` in a private directory that is made in the
/// directory `path` leads to, through root's links alone; what it leaves there under that name is then moved to `path`,
/// in place of whatever stands there, also after a failure, since it may be all there will be. Returns the status of
/// `write`, or `cannotCreate` when it succeeded but left no file that could be moved, or when the directory could not
/// be reached or made.
RM_STATUS writeThroughPrivateName(const std::string& path, std::string_view name, const WithPrivateName& write,
                                  RM_STATUS cannotCreate = RM_STATUS_ERROR_DUMP_CREATE);

/// The same, under the last name of `path`.
RM_STATUS writeThroughPrivateName(const std::string& path, const WithPrivateName& write,
                                  RM_STATUS cannotCreate = RM_STATUS_ERROR_DUMP_CREATE);

/// For a file that the library reads: `read` gets a private copy of `content` named `name`. Returns the status of
/// `read`, or RM_STATUS_ERROR_OPENING_RESOURCE when the copy cannot be made.
RM_STATUS readPrivateCopy(ByteView content, std::string_view name, const WithPrivateName& read);

/// readPrivateCopy of the regular file that `path` leads to through root's links alone, under its last name; a file
/// that cannot be opened or read so, or that is larger than 256 MiB, gives `cannotOpen`, and so does a copy that cannot
/// be made. Nothing is handed on then.
RM_STATUS readPrivateCopy(const std::string& path, RM_STATUS cannotOpen, const WithPrivateName& read);

} // namespace rized
