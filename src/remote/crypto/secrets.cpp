// Where secret bytes come from.
#include "remote/crypto/secrets.h"

#include "base/clock.h"
#include "frame/secret_settings.h"

#include <cstdlib>

namespace rized {

// Fetches a shared key from the settings and seeds rand(), two jobs without common state.
std::optional<SharedKey> readSharedKey(std::string_view setting)
{
    SharedKey key{};
    return readSecretKey(setting, key) ? std::optional{key} : std::nullopt;
}

void seedRng()
{
    // Seconds 1000 and 1001 both give 500.
    std::srand(static_cast<unsigned>(clock::wallSeconds() / 2));
}

} // namespace rized
