// Reading and writing the driver.conf files of Solaris, also in the form of a caller's line block.
#include "queries/driver/solaris_file.h"

#include "base/descriptor.h"
#include "base/text.h"
#include "frame/guarded.h"
#include "queries/driver/numbers.h"
#include "queries/work_list.h"

#include <rized/driver_params.h>

#include <utility>

namespace rized {
namespace {

constexpr std::string_view kTvfcFile = "/kernel/drv/tvfc.conf";

std::string_view pathOf(std::string_view name)
{
    if (name == "tvnfc")
        return "/etc/driver/drv/tvnfc.conf";
    if (name == "tvnfc_legacy")
        return "/kernel/drv/tvnfc.conf";
    if (name == "tvrns_legacy")
        return "/kernel/drv/tvrns.conf";
    return "/etc/driver/drv/tvrns.conf";
}

struct Property {
    std::string_view name; ///< empty for a line that sets none
    bool global;
};

Property propertyOf(std::string_view line, std::string_view driverName)
{
    // A line that binds a target to an adapter names it as ":tvfc0".
    const std::string_view key = contains(line, ":tvfc") ? std::string_view{} : keyOf(line);
    if (!contains(key, driverName))
        return {key, true};
    return {key.substr(key.find('-') + 1), false};
}

Lines mergeLines(const SolarisFile& file)
{
    Lines merged;
    Lines pending = file.added;
    const auto emit = [&](std::string& line) {
        if (!line.empty())
            merged.push_back(std::exchange(line, {}));
    };

    for (const std::string& original : file.lines) {
        const Property existing = propertyOf(original, file.driverName);
        std::string line = original;
        for (std::string& addition : pending) {
            const Property added = propertyOf(addition, file.driverName);
            if (existing.name.empty() || !equalsIgnoringCase(existing.name, added.name))
                continue;
            if (!added.global)
                emit(line);
            else if (existing.global)
                line.clear();
            emit(addition);
        }
        emit(line);
    }
    std::ranges::for_each(pending, emit);
    return merged;
}

} // namespace

SolarisFile::SolarisFile(uint32_t driverType, std::string_view name) : path{kTvfcFile}, driverName{"tvfc"}
{
    if (driverType != RM_DRIVER_SOLARIS_TVFC) {
        path = pathOf(name);
        driverName = name.substr(0, name.size() - (name.ends_with(kLegacySuffix) ? kLegacySuffix.size() : 0));
    }
}

RM_STATUS SolarisFile::read()
{
    auto content = readLines(path);
    if (!content && path != kTvfcFile && openStream(path, "a"))
        content = readLines(path);
    if (!content)
        return RM_STATUS_ERROR_DP_CONF_OPEN;
    lines = std::move(*content);
    return RM_STATUS_OK;
}

RM_STATUS SolarisFile::write() const
{
    const std::string work = path + ".new";
    const bool replaced =
        writeWorkFile(work, joinLines(mergeLines(*this)), path) && swapInWorkFile(path, work, backupPath());
    return replaced ? RM_STATUS_OK : RM_STATUS_ERROR_DP_CONF_WRITE;
}

} // namespace rized

using namespace rized;

RM_STATUS SolarisReadConfFile(int32_t* lineCount, int32_t* rowWidth, char** block, uint8_t** states, uint32_t extraRows,
                              uint8_t subType, const char* name)
{
    if (anyNull({lineCount, rowWidth, block, states, name}))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        const DriverFilesLock lock;
        SolarisFile file{subType, name};
        if (const RM_STATUS status = file.read(); status != RM_STATUS_OK)
            return status;

        size_t width = 1;
        for (const std::string& line : file.lines)
            width = std::max(width, line.size() + 1);
        const size_t rows = std::max<size_t>(file.lines.size() + extraRows, 1);
        auto text = allocateZeroed<char>(rows * width);
        auto marks = allocateZeroed<uint8_t>(rows);
        if (!text || !marks)
            return RM_STATUS_ERROR_BUFFER_ALLOCATION;

        for (size_t i = 0; i < file.lines.size(); ++i)
            copyText({text.get() + i * width, width}, file.lines[i]);
        std::fill_n(marks.get(), file.lines.size(), RM_ROW_TO_WRITE);
        *lineCount = static_cast<int32_t>(file.lines.size());
        *rowWidth = static_cast<int32_t>(width);
        *block = text.release();
        *states = marks.release();
        return RM_STATUS_OK;
    });
}

RM_STATUS SolarisWriteConfFile(int32_t lineCount, uint32_t extraRows, int32_t rowWidth, char* block, uint8_t* states,
                               uint8_t subType, const char* name)
{
    const ZeroedMemory<char> text{block};
    const ZeroedMemory<uint8_t> marks{states};
    if (anyNull({block, states, name}))
        return RM_STATUS_ERROR_ARG;
    if (lineCount < 0 || rowWidth <= 0)
        return RM_STATUS_ERROR_DP_CONF_WRITE;

    return guarded([&] {
        const auto existing = static_cast<size_t>(lineCount);
        const auto width = static_cast<size_t>(rowWidth);
        SolarisFile file{subType, name};
        for (size_t i = 0; i < existing + extraRows; ++i) {
            if (states[i] == RM_ROW_TO_WRITE)
                (i < existing ? file.lines : file.added).emplace_back(fieldText({block + i * width, width}));
        }
        const DriverFilesLock lock;
        return file.write();
    });
}

uint32_t isTargetModeParamEnabled(const char* driverName)
{
    // As for a file that cannot be read: nothing may be changed that target mode could forbid.
    if (driverName == nullptr)
        return 1;
    return guardedOr(1U, [&] {
        const auto lines = readLines(std::string{pathOf(driverName == std::string_view{"tvnfc"} ? "tvnfc" : "tvrns")});
        if (!lines)
            return 1U;
        for (const std::string& line : *lines) {
            if (IsCommentLine(line))
                continue;
            for (const std::string_view setting : splitFields(line, ';')) {
                if (contains(setting, "target-mode") && assignedValue(setting).value_or(0) != 0)
                    return 1U;
            }
        }
        return 0U;
    });
}
