// A setting is its trimmed value; a key is a setting of hex digits that fills the key exactly.
#include "frame/secret_settings.h"

#include "base/file.h"
#include "base/text.h"
#include "frame/key_value_file.h"

#include <algorithm>
#include <mutex>

namespace rized {
namespace {

// The anti-replay digest reads its key for every command: while the file stands unchanged, its text as last read is
// used again.
std::mutex gReadMutex;
FileVersion gVersion;  // guarded by gReadMutex
std::string gReadText; // guarded by gReadMutex

std::optional<std::string> settingsText()
{
    const std::lock_guard lock{gReadMutex};
    TextIfChanged read = readTextFileIfChanged(kSecretSettingsFile, gVersion);
    if (read.unchanged)
        return gReadText;
    gReadText = read.text.value_or("");
    return std::move(read.text);
}

} // namespace

std::optional<std::string> readSecretSetting(std::string_view name)
{
    const std::optional<std::string> text = settingsText();
    const std::optional<std::string_view> value = text ? keyValueIn(*text, name) : std::nullopt;
    if (!value || trim(*value).empty())
        return std::nullopt;
    return std::string{trim(*value)};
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
