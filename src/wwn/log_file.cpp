// The name manager's own debug log.
#include "wwn/log_file.h"

#include "base/clock.h"
#include "base/file.h"

#include <algorithm>

namespace rized {
namespace {

bool debugLogsWanted()
{
    constexpr size_t kTestedWidth = 126;
    const std::string options = readTextFile("/usr/sbin/qvmanager/rm.conf").value_or("");
    return std::ranges::any_of(splitLines(options), [](std::string_view line) {
        return contains(line.substr(0, kTestedWidth), "LOG_MODE=0x00008000");
    });
}

} // namespace

LogFile::LogFile()
{
    if (!debugLogsWanted())
        return;
    file_ = openStream("/usr/sbin/qvmanager/wwnmgmt.log", "w");
    writeHeader();
}

void LogFile::writeHeader()
{
    const std::string rule(51, '~');
    entry("%s\n World Wide Name Management\n Run date: %s\n%s", rule.c_str(), todayDate().c_str(), rule.c_str());
}

void LogFile::entry(const char* format, ...)
{
    if (!file_)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = vformatText(format, arguments) + '\n';
    va_end(arguments);
    std::fputs(text.c_str(), file_.get());
    std::fflush(file_.get());
}

void LogFile::comment(const std::string& text)
{
    const std::string rule(53, '*');
    entry("%s\n*%s\n%s", rule.c_str(), text.c_str(), rule.c_str());
}

std::string todayDate()
{
    const std::time_t now = clock::wallSeconds();
    char text[32] = {};
    ::ctime_r(&now, text);
    return text;
}

} // namespace rized
