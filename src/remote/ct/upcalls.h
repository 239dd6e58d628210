// What the sender needs from the security code, which secures a command with what it sends. Each function is defined
// by the folder named with it.
#pragma once

#include "remote/crypto/anti_replay.h"
#include "remote/ct/sender.h"

namespace rized {

/// security: fetches a one-use key from the target's server.
RM_STATUS RequestAntiReplayKeyFromServer(const ct::Target& target, RequestKey& key);

/// security: the command in GS4 form, with the digest and the encrypted login of this process.
RM_STATUS makeSecuredCopy(ct::Frame command, const RequestKey& key, Bytes& secured);

} // namespace rized
