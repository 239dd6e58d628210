// The debug logs that the capability list, the converged-adapter model and the name manager keep beside the library
// log, in the install directory.
#pragma once

#include "base/descriptor.h"

#include <mutex>
#include <string>
#include <string_view>

namespace rized {

/// Whether rm.conf in the install directory asks for the debug logs. This is decided before start-up has read the
/// options, so it goes by the exact text in that file.
bool debugLogsWanted();

/// The local time in the form of ctime(3), with its line feed.
std::string todayDate();

/// Who may read a debug log that is started afresh.
enum class LogReaders {
    Owner,     ///< the file is made the owner's alone, whatever it was before
    ByDefault, ///< a new file gets what the process's umask leaves; an old one keeps its mode
};

/// A log that is not open writes nothing. Any thread may write; each write stays together, also among processes.
class DebugLogFile {
public:
    /// Starts the file afresh. A file that cannot be opened, that is no regular file (a link that root did not make
    /// among them) or that has a second name is done without.
    void open(const std::string& path, LogReaders readers);

    explicit operator bool() const { return static_cast<bool>(file_); }

    /// A full disk is not reported: it must not fail the work that is being logged.
    void write(std::string_view text) const;

private:
    mutable std::mutex mutex_;
    Descriptor file_;
};

} // namespace rized
