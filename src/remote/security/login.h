// Checking a login, and remembering it for the commands that this process secures.
#pragma once

#include "remote/crypto/cipher.h"

namespace rized {

// SM_AuthenticateUser.
RM_STATUS logIn(const Credentials& login, uint32_t& group);

// The last login that PAM accepted; empty before the first.
Credentials currentLogin();

} // namespace rized
