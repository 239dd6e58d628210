// A setting is its trimmed value; a key is a setting of hex digits that fills the key exactly.
#include "frame/secret_settings.h"

#include "base/text.h"
#include "frame/key_value_file.h"

#include <algorithm>

namespace rized {

std::optional<std::string> readSecretSetting(std::string_view name)
{
    std::string value;
    if (getKeyValue(kSecretSettingsFile, name, value) != RM_STATUS_OK || trim(value).empty())
        return std::nullopt;
    return std::string{trim(value)};
}

bool readSecretKey(std::string_view name, std::span<uint8_t> key)
{
    std::ranges::fill(key, 0);
    const auto digits = readSecretSetting(name);
    const auto bytes = digits ? fromHex(*digits) : std::nullopt;
    if (!bytes || bytes->size() != key.size())
        return false;
    copyBytes(key, *bytes);
    return true;
}

} // namespace rized
