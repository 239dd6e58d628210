// Where a secured command carries its proof.
#pragma once

#include "remote/ct/frame.h"

namespace rized {

// Byte strings, for Frame::getString and Frame::setString.
inline constexpr size_t kDigestOffset = 40;
inline constexpr size_t kCredentialsOffset = 120; // CredentialBlocks
inline constexpr size_t kRequestKeyOffset = 216;  // the server reads it only to find the key to check against

inline constexpr ct::Field kSecuredFlag{220};

} // namespace rized
