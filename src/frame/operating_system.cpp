// The distribution's tag from its release file, the system's text from uname(2), and whether the caller is root.
#include "frame/operating_system.h"

#include "base/file.h"
#include "base/ownership.h"
#include "base/text.h"

#include <sys/utsname.h>
#include <unistd.h>

namespace rized {
namespace {

constexpr size_t kLongestTag = 9;
constexpr size_t kOsTextRoom = 64;

// Counts from 1 and, like cut(1), gives a text without the separator whole.
std::string_view field(std::string_view text, char separator, size_t number)
{
    const auto fields = splitFields(text, separator);
    if (fields.size() <= 1)
        return text;
    return number <= fields.size() ? fields[number - 1] : std::string_view{};
}

std::string_view word(std::string_view line, size_t number)
{
    const auto words = splitWords(line);
    return number <= words.size() ? words[number - 1] : std::string_view{};
}

// "Red Hat Enterprise Linux Server release 6.4 (Santiago)"
std::string redHatTag(std::string_view release)
{
    constexpr size_t kVersionWord = 7;
    if (contains(release, "XenServer"))
        return "XenSrv";
    const std::string_view version = word(release, kVersionWord);
    return std::string{"RH"}.append(field(version, '.', 1)).append(".").append(field(version, '.', 2));
}

// "VERSION = 11" and "PATCHLEVEL = 2"
std::string suseTag(std::string_view release)
{
    const auto valueOf = [&](std::string_view name) {
        for (const std::string_view line : splitLines(release)) {
            if (contains(line, name))
                return word(line, 3);
        }
        return std::string_view{};
    };
    return std::string{"SL"}.append(valueOf("VERSION")).append(".").append(valueOf("PATCHLEVEL"));
}

} // namespace

std::optional<std::string> GetLinuxDistribution()
{
    std::string tag;
    if (const auto redHat = readTextFile("/etc/redhat-release"))
        tag = redHatTag(*redHat);
    else if (const auto suse = readTextFile("/etc/SuSE-release"))
        tag = suseTag(*suse);
    else
        return std::nullopt;
    return tag.size() <= kLongestTag ? tag : std::string{};
}

std::string CRM_GetOsVersionStr()
{
    utsname system{};
    if (::uname(&system) != 0)
        return "Linux";

    std::string text = system.sysname;
    size_t wanted = text.size(); // counts what did not fit too, so nothing follows a piece that was left out
    const auto append = [&](std::string_view piece) {
        for (const std::string_view part : {std::string_view{" "}, piece}) {
            wanted += part.size();
            if (wanted < kOsTextRoom)
                text += part;
        }
    };
    if (const auto tag = GetLinuxDistribution(); tag && !tag->empty())
        append(*tag);
    append(system.machine);
    append(system.release);
    return text;
}

bool IsPrivilegedUser()
{
    return ::getuid() == kRoot;
}

} // namespace rized
