// The open files of one dump.
#pragma once

#include "base/descriptor.h"

#include <rized/status.h>

#include <string_view>

namespace rized {

enum class DumpType { User, Driver, Temperature };

/// The kind of dump that this thread is taking. Each entry point sets it first.
extern thread_local DumpType gDumpType;

/// A file that the dump does not have is null. Files still open at the end of the scope are closed without end marks.
struct DumpSet {
    Stream text;
    Stream records;
    Stream asicLog; ///< of a Gorvik adapter
    Stream image;   ///< of a Brisko adapter, in place of the records
};

enum class DumpFiles { All, TextOnly };

/// RM_STATUS_ERROR_DUMP_CREATE on failure. Files of the same name are replaced.
RM_STATUS Dump_CreateDumpFiles(DumpSet& files, std::string_view id, uint32_t family, DumpFiles wanted);

/// Writes the end marks, by which a reader tells a whole dump from an interrupted one.
void Dump_TerminateDumpFiles(DumpSet& files);

/// RM_STATUS_ERROR_DUMP_CLOSE when a close, or any earlier write, failed.
RM_STATUS Dump_CloseDumpFiles(DumpSet& files);

/// Ends and closes the files of a dump whose work gave `status`. Returns that if it is a failure, else the status of
/// the close.
RM_STATUS finishDump(DumpSet& files, RM_STATUS status);

} // namespace rized
