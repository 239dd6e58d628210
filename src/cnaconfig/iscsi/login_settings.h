// Writing the login options and CHAP settings of a send-target portal or a target.
#pragma once

#include "cnatree/iscsi/login_options.h"

#include <rized/iscsi_records.h>

namespace rized {

/// A null record is skipped, and a failure is traced.
struct LoginSettingsWriter {
    const char* operation;
    MalLoginOwner owner; ///< SendTargetPortal or Target
    QunaTag node;
    bool mayBeUnsupported = true; ///< whether "not supported" is passed over

    RM_STATUS write(const RM_LOGIN_OPTIONS* options) const;
    /// A text that is not marked valid is taken from `current`.
    RM_STATUS write(const RM_AUTH_INFO* authentication, const MalAuthentication& current) const;
    /// The options first.
    RM_STATUS write(const RM_LOGIN_OPTIONS* options, const RM_AUTH_INFO* authentication,
                    const MalAuthentication& current = {}) const;
};

} // namespace rized
