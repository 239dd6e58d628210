#include "model/debug_log.h"

#include "base/clock.h"
#include "base/text.h"
#include "model/convert.h"

#include <cinttypes>
#include <fcntl.h>
#include <sys/stat.h>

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
    // Every process that loads the library starts the same file afresh; appending keeps the others from leaving holes.
    constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
    file_ = Descriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, kOwnerOnly);
    if (!file_)
        return;
    ::fchmod(file_.get(), kOwnerOnly);

    const std::string rule(51, '~');
    entry(rule, "\n ", title, " \n Run date: ", todayDate(), "\n", rule);
}

std::string HBAFeatureLogFile::todayDate()
{
    const std::time_t now = clock::wallSeconds();
    std::array<char, 64> text{};
    return ::ctime_r(&now, text.data()) != nullptr ? text.data() : "\n";
}

void HBAFeatureLogFile::writeComment(std::string_view text) const
{
    const std::string rule(53, '*');
    entry(rule, "\n*", text, rule);
}

void HBAFeatureLogFile::write(std::string_view text) const
{
    const std::scoped_lock lock{mutex_};
    static_cast<void>(file_.writeAll(bytesOf(text))); // a full disk must not fail the work that is being logged
}

} // namespace rized
