// The cipher for secrets that cross to another host.
#pragma once

#include "base/bytes.h"

#include <rized/security.h>

#include <array>
#include <string>

namespace rized {

struct Credentials {
    std::string userName;
    std::string password;
};

// A login as it travels: each text, its terminator and a random fill, encrypted.
struct CredentialBlocks {
    std::array<char, 32> userName{};
    std::array<char, 64> password{};
};

// Whether both texts and their terminators fit their blocks.
bool fitsBlocks(const Credentials& credentials);

RM_STATUS encryptCredentials(const Credentials& credentials, CredentialBlocks& blocks);

// In place. Blocks from a peer need not hold a terminator afterwards.
RM_STATUS decryptCredentials(CredentialBlocks& blocks);

} // namespace rized
