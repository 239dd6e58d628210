// A section of a dump's report: lines of a label and a value under a legend.
#pragma once

#include "diag/dump/dump_set.h"
#include "diag/dump/writers.h"
#include "frame/log.h"

#include <string>

namespace rized {

class Section {
public:
    explicit Section(Legend legend, std::string text = {}) : legend_{legend}, text_{std::move(text)} {}

    Section& line(std::string_view label, std::string_view value)
    {
        text_.append(text_.empty() ? "" : "\n ").append(label).append(": ").append(value);
        return *this;
    }

    /// To the text file alone.
    void write(DumpSet& files) const
    {
        traceLine(Log::Dump, "%s: %s\n %s", std::string{legend_.section}.c_str(), std::string{legend_.item}.c_str(),
                  text_.c_str());
        Dump_WriteStringToTxtFile(files.text.get(), text_, legend_);
    }

    /// Also to the record file, if there is one.
    void write(DumpSet& files, SectionId id) const
    {
        write(files);
        Dump_WriteStringToDmpFile(files.records.get(), text_, id, legend_);
    }

private:
    Legend legend_;
    std::string text_;
};

} // namespace rized
