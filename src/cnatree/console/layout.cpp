// A report is blocks of "name = value" lines, whose names are padded to the longest in the block.
#include "cnatree/console/layout.h"

#include "frame/log.h"

#include <algorithm>

namespace rized {

void printBlock(int indent, std::string_view title, const ReportFields& fields)
{
    rm_printf("%*s%s\n", indent, "", std::string{title}.c_str());
    printFields(indent + 1, fields);
}

void printFields(int indent, const ReportFields& fields)
{
    int width = 0;
    for (const ReportField& field : fields)
        width = std::max(width, static_cast<int>(field.name.size()));
    for (const ReportField& field : fields)
        rm_printf("%*s%-*s = %s\n", indent, "", width, std::string{field.name}.c_str(), field.value.c_str());
}

void printDump(const char* title, std::span<const uint8_t> bytes, void (*dump)(std::span<const uint8_t>))
{
    rm_printf("%s", title);
    dump(bytes);
    rm_printf("\n");
}

} // namespace rized
