// The sections on the driver's parameters.
#include "base/text.h"
#include "diag/dump/report.h"
#include "diag/dump/section.h"
#include "queries/driver/conf_file.h"
#include "queries/driver/driver_type.h"
#include "queries/driver/modprobe_file.h"
#include "queries/driver/parameters.h"

namespace rized {
namespace {

void Dump_DriverParamsTable(HBA_NAME port, DumpSet& files)
{
    DriverParamList parameters;
    if (GetDriverParams(port, parameters) != RM_STATUS_OK)
        return;

    std::string table = "IDX                     string      Low     High      Def      Cur  Exp  Dyn";
    for (size_t i = 0; i < parameters.size(); ++i) {
        const DriverParamEntry& entry = parameters[i];
        table += formatText("\n  %02zx: %25.25s %8x %8x %8x %8x %4x %4x", i, entry.name, entry.low, entry.high,
                            entry.def, entry.cur, entry.exp, entry.dyn);
    }
    Section{{"Driver Parameters: Table"}, table}.write(files, SectionId::DriverParameters);
}

void writeConfigLines(const Lines& lines, DumpSet& files)
{
    Section{{"Driver Parameters: Config File Entries"}}.write(files);
    for (const std::string& line : lines)
        Dump_WriteStringToTxtFileNoLegend(files.text.get(), line);
}

void Dump_LinuxDriverParams(HBA_NAME port, DumpSet& files)
{
    uint32_t type = 0;
    GetDriverType(port, type);

    Lines lines;
    if (usesConfFile(type) && LinuxReadConfFile(lines) == RM_STATUS_OK) {
        writeConfigLines(lines, files);
    } else if (usesModuleOptions(type) && LinuxReadModprobeFile(lines) == RM_STATUS_OK) {
        std::erase_if(lines, [](const std::string& line) { return !contains(line, "tvfc"); });
        writeConfigLines(lines, files);
        Dump_WritePureStringToTxtFileNoLegend(files.text.get(), "\n");
    }
}

} // namespace

void Dump_DriverParams(HBA_NAME port, DumpSet& files)
{
    Dump_DriverParamsTable(port, files);
    Dump_LinuxDriverParams(port, files);
}

} // namespace rized
