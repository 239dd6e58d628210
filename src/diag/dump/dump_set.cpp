// Creating the files that a dump asks for, and closing them with the dump's status.
#include "diag/dump/dump_set.h"

#include "diag/dump/naming.h"
#include "diag/dump/new_files.h"
#include "diag/dump/writers.h"
#include "frame/log.h"
#include "platform/chips.h"

#include <array>

namespace rized {
namespace {

constexpr std::array<uint8_t, 4> kStartRecord{0x81, 0, 0, 0};
constexpr std::array<uint8_t, 1> kEndRecord{0x82};
constexpr std::string_view kEndLine = "Dump File End\n";

bool openFiles(DumpSet& files, const std::string& base, uint32_t family, DumpFiles wanted)
{
    const auto open = [&](Stream& stream, const char* extension) {
        stream = createDumpStream(base + extension);
        return stream != nullptr;
    };
    if (!open(files.text, kTextFile))
        return false;
    if (wanted == DumpFiles::TextOnly)
        return true;
    if (isBriskoBoard(family))
        return open(files.image, kImageFile);
    if (kGorvikIds.contains(family) && !open(files.asicLog, kAsicLogFile))
        return false;
    return open(files.records, kRecordFile);
}

} // namespace

thread_local DumpType gDumpType = DumpType::User;

RM_STATUS Dump_CreateDumpFiles(DumpSet& files, std::string_view id, uint32_t family, DumpFiles wanted)
{
    const std::optional<std::string> base = Dump_GenerateCnaFilenameBase(id);
    if (!base || !openFiles(files, *base, family, wanted)) {
        files = {};
        return RM_STATUS_ERROR_DUMP_CREATE;
    }
    writeBytes(files.records.get(), kStartRecord);
    return RM_STATUS_OK;
}

void Dump_TerminateDumpFiles(DumpSet& files)
{
    Dump_WritePureStringToTxtFileNoLegend(files.text.get(), kEndLine);
    Dump_WritePureStringToTxtFileNoLegend(files.asicLog.get(), kEndLine);
    writeBytes(files.records.get(), kEndRecord);
}

RM_STATUS Dump_CloseDumpFiles(DumpSet& files)
{
    RM_STATUS status = RM_STATUS_OK;
    for (Stream* stream : {&files.text, &files.asicLog, &files.image, &files.records}) {
        if (*stream && !closeStream(std::move(*stream)))
            status = RM_STATUS_ERROR_DUMP_CLOSE;
    }
    return status;
}

RM_STATUS finishDump(DumpSet& files, RM_STATUS status)
{
    Dump_TerminateDumpFiles(files);
    const RM_STATUS closed = Dump_CloseDumpFiles(files);
    if (status != RM_STATUS_OK)
        return status;
    traceLine(Log::Dump, "Dump Complete.");
    return closed;
}

} // namespace rized
