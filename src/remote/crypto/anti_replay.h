// The digest that ties a login to the one-use key of one command.
#pragma once

#include "remote/crypto/sha1.h"

#include <rized/security.h>

#include <optional>

namespace rized {

using RequestKey = std::array<uint8_t, RM_REQUEST_KEY_SIZE>;

// `credentials` is the user name followed at once by the password. Nothing when it has more than 96 characters, or the
// host has no AntiReplayStaticKey.
std::optional<Sha1Digest> generateAntiReplayHash(std::string_view credentials, const RequestKey& key);

} // namespace rized
