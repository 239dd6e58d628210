// Securing an outgoing command.
#pragma once

#include "remote/crypto/anti_replay.h"
#include "remote/ct/sender.h"

namespace rized {

RM_STATUS RequestAntiReplayKeyFromServer(const ct::Target& target, RequestKey& key);

// The command in GS4 form, with the digest and the encrypted login of this process.
RM_STATUS makeSecuredCopy(ct::Frame command, const RequestKey& key, Bytes& secured);

} // namespace rized
