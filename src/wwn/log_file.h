// wwnmgmt.log, the name manager's own debug log.
#pragma once

#include "base/text.h"
#include "frame/debug_log_file.h"

namespace rized {

/// Starts the file afresh when rm.conf asks for debug logs; otherwise it writes nothing. Any thread may use it.
class LogFile {
public:
    LogFile();

    void entry(const char* format, ...) RIZED_PRINTF(2, 3);
    /// The text in a box of asterisks.
    void comment(const std::string& text);

private:
    /// Written once, before any other thread can see the log.
    void writeHeader();

    DebugLogFile file_;
};

} // namespace rized
