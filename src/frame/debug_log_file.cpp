// The debug logs beside the library log.
#include "frame/debug_log_file.h"

#include "base/clock.h"
#include "base/file_door.h"
#include "base/text.h"
#include "frame/host_config.h"

#include <algorithm>
#include <array>
#include <sys/stat.h>
#include <unistd.h>

namespace rized {

bool debugLogsWanted()
{
    constexpr size_t kLongestLine = 126;
    // Whoever may write the install directory may have arranged the name, so rm.conf is read as a caller's file is.
    const std::string options = readThroughDoor(std::string{kInstallDir} + "rm.conf").value_or("");
    return std::ranges::any_of(splitLines(options), [](std::string_view line) {
        return contains(line.substr(0, kLongestLine), "LOG_MODE=0x00008000");
    });
}

std::string todayDate()
{
    const std::time_t now = clock::wallSeconds();
    std::array<char, 64> text{};
    return ::ctime_r(&now, text.data()) != nullptr ? text.data() : "\n";
}

void DebugLogFile::open(const std::string& path, LogReaders readers)
{
    // Every process that loads the library starts the same file afresh; appending keeps the others from leaving holes.
    constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
    constexpr mode_t kAnyone = kOwnerOnly | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    const mode_t mode = readers == LogReaders::Owner ? kOwnerOnly : kAnyone;
    file_ = appendThroughDoor(path, mode).file;
    if (file_ && ::ftruncate(file_.get(), 0) != 0)
        file_ = {};
    if (file_ && readers == LogReaders::Owner)
        ::fchmod(file_.get(), kOwnerOnly);
}

void DebugLogFile::write(std::string_view text) const
{
    if (!file_)
        return;
    const std::scoped_lock lock{mutex_};
    static_cast<void>(file_.writeAll(bytesOf(text)));
}

} // namespace rized
