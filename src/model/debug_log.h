// The model's two debug logs, featuremgmt.log and cnaboardmgmt.log.
#pragma once

#include "frame/debug_log_file.h"

#include <rized/types.h>

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rized {

/// A number that is logged in hexadecimal, without a prefix or leading zeros.
struct InHex {
    uint64_t value;
};

void appendLogText(std::string& line, std::string_view text);
void appendLogText(std::string& line, InHex number);
void appendLogText(std::string& line, HBA_NAME name);

template <std::integral Number>
void appendLogText(std::string& line, Number number)
{
    line += std::to_string(+number);
}

/// Joins texts, names and numbers.
template <typename... Pieces>
std::string logText(const Pieces&... pieces)
{
    std::string line;
    (appendLogText(line, pieces), ...);
    return line;
}

/// One row of a report: a label and its value.
struct ReportLine {
    template <typename... Values>
    ReportLine(std::string_view label, const Values&... values) : text{logText(label, values...)}
    {
    }

    std::string text;
};

/// The rows, each with its line feed.
std::string reportLines(std::initializer_list<ReportLine> lines);

/// A log that is not open formats nothing and writes nothing. Any thread may write; each call's output stays together.
class HBAFeatureLogFile {
public:
    /// Starts the file afresh, readable by its owner only, with a header. A file that cannot be opened is done without.
    void open(const std::string& path, std::string_view title);

    bool isLogValid() const { return static_cast<bool>(file_); }

    template <typename... Pieces>
    void entry(const Pieces&... pieces) const
    {
        if (isLogValid())
            write(logText(pieces..., "\n"));
    }

    /// An entry that stands out between rows of asterisks.
    template <typename... Pieces>
    void comment(const Pieces&... pieces) const
    {
        if (isLogValid())
            writeComment(logText(pieces...));
    }

private:
    void writeComment(std::string_view text) const;
    void write(std::string_view text) const { file_.write(text); }

    DebugLogFile file_;
};

} // namespace rized
