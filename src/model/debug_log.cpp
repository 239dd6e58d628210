// Opening a debug log with its title, and the pieces of its lines.
#include "model/debug_log.h"

#include "base/text.h"
#include "model/convert.h"

#include <cinttypes>

namespace rized {

void appendLogText(std::string& line, std::string_view text)
{
    line += text;
}

void appendLogText(std::string& line, InHex number)
{
    line += formatText("%" PRIx64, number.value);
}

void appendLogText(std::string& line, HBA_NAME name)
{
    line += Convert::toString(name);
}

std::string reportLines(std::initializer_list<ReportLine> lines)
{
    std::string text;
    for (const ReportLine& line : lines)
        text.append(line.text).push_back('\n');
    return text;
}

void HBAFeatureLogFile::open(const std::string& path, std::string_view title)
{
    file_.open(path, LogReaders::Owner);
    const std::string rule(51, '~');
    entry(rule, "\n ", title, " \n Run date: ", todayDate(), "\n", rule);
}

void HBAFeatureLogFile::writeComment(std::string_view text) const
{
    const std::string rule(53, '*');
    entry(rule, "\n*", text, rule);
}

} // namespace rized
