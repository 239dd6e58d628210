// A setting is its trimmed value; a key is a setting of hex digits that fills the key exactly.
#include "frame/secret_settings.h"

#include "base/file.h"
#include "base/text.h"
#include "frame/key_value_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <mutex>

namespace rized {
namespace {

// A file changed less than this long ago may change again within the same tick of the file system's clock, and would
// then look as it did: its text is read again at each use until it has stood this long.
constexpr time_t kSettledSeconds = 2;

// The file's text as it was last read, with what the file was then. The anti-replay digest reads its key for every
// command: while the file stands unchanged, a look at its name is all that a use costs.
struct ReadText {
    struct stat facts {};
    std::string text;
};

std::mutex gReadMutex;
std::optional<ReadText> gRead; // guarded by gReadMutex

bool sameTime(const timespec& one, const timespec& other)
{
    return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

// Put in its place, written, cut, or given other rights: the change time moves with any of these.
bool isUnchanged(const struct stat& before, const struct stat& now)
{
    return before.st_dev == now.st_dev && before.st_ino == now.st_ino && before.st_size == now.st_size &&
           sameTime(before.st_mtim, now.st_mtim) && sameTime(before.st_ctim, now.st_ctim);
}

// Against the clock that stamps the file, not the program's.
bool hasSettled(const struct stat& facts)
{
    timespec now{};
    return ::clock_gettime(CLOCK_REALTIME, &now) == 0 && now.tv_sec - facts.st_ctim.tv_sec > kSettledSeconds;
}

std::optional<std::string> settingsText()
{
    struct stat facts {};
    const bool looked = ::stat(kSecretSettingsFile, &facts) == 0;
    const std::lock_guard lock{gReadMutex};
    if (looked && gRead && isUnchanged(gRead->facts, facts))
        return gRead->text;
    gRead.reset();
    // Read after the look: a change in between leaves the file other than it was looked at, so the text is read
    // again at the next use.
    std::optional<std::string> text = readTextFile(kSecretSettingsFile);
    if (looked && text && hasSettled(facts))
        gRead = ReadText{facts, *text};
    return text;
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
