// Where secret bytes come from.
#include "remote/crypto/secrets.h"

#include "base/clock.h"
#include "frame/secret_settings.h"

#include <cerrno>
#include <cstdlib>
#include <sys/random.h>

namespace rized {

std::optional<SharedKey> readSharedKey(std::string_view setting)
{
    SharedKey key{};
    return readSecretKey(setting, key) ? std::optional{key} : std::nullopt;
}

bool fillRandom(ByteSpan bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::getrandom(bytes.data(), bytes.size(), 0);
        if (count > 0)
            bytes = bytes.subspan(static_cast<size_t>(count));
        else if (errno != EINTR)
            return false;
    }
    return true;
}

void seedRng()
{
    std::srand(static_cast<unsigned>(clock::wallSeconds() / 2));
}

} // namespace rized
