// The name manager's own debug log.
#include "wwn/log_file.h"

#include "frame/host_config.h"

namespace rized {

LogFile::LogFile()
{
    if (!debugLogsWanted())
        return;
    file_.open(std::string{kInstallDir} + "wwnmgmt.log", LogReaders::ByDefault);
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
    file_.write(text);
}

void LogFile::comment(const std::string& text)
{
    const std::string rule(53, '*');
    entry("%s\n*%s\n%s", rule.c_str(), text.c_str(), rule.c_str());
}

} // namespace rized
