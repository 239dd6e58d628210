// Checking a login, and remembering it for the commands that this process secures.
#pragma once

#include "remote/crypto/cipher.h"

namespace rized {

// SM_AuthenticateUser: this process's own login, which its secured commands carry from then on.
RM_STATUS logIn(const Credentials& login, uint32_t& group);

// The same checks for a peer's login, which is forgotten after them.
RM_STATUS checkLogin(const Credentials& login, uint32_t& group);

// The last own login that PAM accepted; empty before the first.
Credentials currentLogin();

} // namespace rized
