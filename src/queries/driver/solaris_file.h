// The driver.conf files of Solaris, with lines such as "nodev-tmo=30;" and, for one adapter, "tvrns0-nodev-tmo=8;".
#pragma once

#include "queries/driver/line_file.h"

#include <rized/status.h>

namespace rized {

inline constexpr std::string_view kLegacySuffix = "_legacy";

struct SolarisFile {
    /// `name` is the driver's, with kLegacySuffix for its file under /kernel/drv.
    SolarisFile(uint32_t driverType, std::string_view name);

    /// Creates the file when it is missing, unless it is that of tvfc. RM_STATUS_ERROR_DP_CONF_OPEN on failure.
    RM_STATUS read();

    /// Places each added line next to those of its parameter, and keeps the old file as backupPath().
    /// RM_STATUS_ERROR_DP_CONF_WRITE leaves the file as it was.
    RM_STATUS write() const;

    std::string backupPath() const { return path + ".old"; }

    std::string path;
    std::string driverName;
    Lines lines; ///< an empty one has been removed
    Lines added;
};

} // namespace rized
