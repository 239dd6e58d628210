// The paths that /etc/tavrinRMConfig sets. A getter records its default in the file when the key has no value, and
// reports a failure on standard output and as RM_STATUS_ERROR_OPENING_RESOURCE.
// The remote-management settings of the same file are in <rized/host_config.h>.
#pragma once

#include <rized/status.h>

#include <string>

namespace rized {

inline constexpr const char* kInstallDir = "/usr/sbin/qvmanager/";
inline constexpr const char* kHostConfigFile = "/etc/tavrinRMConfig";

/// The firmware repository with a trailing "/". The directory is created when missing.
RM_STATUS getRepository(std::string& directory);

RM_STATUS getLogFilePath(std::string& path);
RM_STATUS getIniFilePath(std::string& path);

} // namespace rized
