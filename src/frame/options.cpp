// The grammar of rm.conf: lines of a key, "=" or blanks, and a decimal or 0x number; "/" starts a comment line.
#include "frame/options.h"

#include "base/file_door.h"
#include "base/text.h"
#include "base/whole_file.h"
#include "frame/door_refusal.h"
#include "frame/host_config.h"
#include "frame/log.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace rized {

OptionWords Options;

namespace {

constexpr size_t kLongestLine = 131; // the rest of a longer line counts as further lines
constexpr uint32_t kDefaultInSize = 32;
constexpr uint32_t kDefaultOutSize = 128;

template <typename T, OptionWord<T> OptionWords::*Field>
void store(OptionWords& options, uint64_t number)
{
    options.*Field = static_cast<T>(number);
}

struct OptionKey {
    std::string_view name;
    void (*set)(OptionWords&, uint64_t);
};

constexpr auto kOptionKeys = std::to_array<OptionKey>({
    {"DBG_MODE", store<uint32_t, &OptionWords::DBG_MODE>},
    {"LOG_MODE", store<uint32_t, &OptionWords::LOG_MODE>},
    {"PARAM01", store<uint32_t, &OptionWords::PARAM01>},
    {"PARAM02", store<uint32_t, &OptionWords::PARAM02>},
    {"PARAM03", store<uint32_t, &OptionWords::PARAM03>},
    {"PARAM04", store<uint32_t, &OptionWords::PARAM04>},
    {"INSIZER", store<uint32_t, &OptionWords::INSIZER>},
    {"OUTSIZER", store<uint32_t, &OptionWords::OUTSIZER>},
    {"INSIZEW", store<uint32_t, &OptionWords::INSIZEW>},
    {"OUTSIZEW", store<uint32_t, &OptionWords::OUTSIZEW>},
    {"FILLBYTE", store<uint8_t, &OptionWords::FILLBYTE>},
    {"REMOTE_HBA_WWPN", [](OptionWords&, uint64_t) {}}, // still found in old files
});

uint64_t leadingNumber(std::string_view text)
{
    const bool hexadecimal = text.starts_with("0x") || text.starts_with("0X");
    return std::strtoull(std::string{text}.c_str(), nullptr, hexadecimal ? 16 : 10);
}

void processLine(OptionWords& options, std::string_view line, const std::string& path, int lineNumber)
{
    line = trimLeft(line, kBlanks);
    const std::string key = withCase(line.substr(0, line.find_first_of("= \t\n")), LetterCase::Upper);
    if (key.empty() || key.starts_with('/'))
        return;

    const auto* known = std::ranges::find(kOptionKeys, key, &OptionKey::name);
    if (known == kOptionKeys.end())
        rm_printf("\nError, Unknown Token: file=%s, line=%d, token=%s", path.c_str(), lineNumber, key.c_str());
    else
        known->set(options, leadingNumber(trimLeft(line.substr(key.size()), "= \t")));
}

void readInto(OptionWords& options, const std::string& path)
{
    // Only a regular file is read, through no link but root's: a member's link, or her second name of a file that
    // not everyone may read, would show the caller a word of each line of it, and a FIFO planted under the name must
    // not hold up start-up.
    const DoorFile door = openThroughDoor(Purpose::ReadForCaller, path);
    traceRefusal(path, door);
    const std::optional<FileContent> content = door ? readWholeFile(door.file) : std::nullopt;
    if (!content) {
        rm_printf("\nFile Open Error:   file=%s", path.c_str());
        return;
    }
    int lineNumber = 0;
    for (const std::string_view line : splitLines(charsOf(content->bytes()))) {
        for (size_t start = 0; start < line.size(); start += kLongestLine)
            processLine(options, line.substr(start, kLongestLine), path, ++lineNumber);
    }
}

} // namespace

// Both read into a copy, so that a thread that traces meanwhile never sees a default that the file replaces.
void loadOptions()
{
    OptionWords options = Options;
    options.INSIZER = options.INSIZEW = kDefaultInSize;
    options.OUTSIZER = options.OUTSIZEW = kDefaultOutSize;
    options.FILLBYTE = 0;

    std::string path;
    getIniFilePath(path);
    readInto(options, path);
    Options = options;
}

void ProcessIniFile(const std::string& path)
{
    OptionWords options = Options;
    readInto(options, path);
    Options = options;
}

} // namespace rized
