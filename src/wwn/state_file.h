// wwnmgmt.dat, through which a change that waits for a reboot outlives the process that made it.
//
// The file has no header: one 96-byte record for each board, in board order, with its numbers in host order.
#pragma once

#include "wwn/log_file.h"
#include "wwn/record.h"

#include <vector>

namespace rized {

/// What the file holds. `records` has always as many records as were asked for; those that a missing or short file
/// lacks have no board number. Where a file stands at the name but could not be read, none has one, and `readable`
/// says so: what it holds is not known, and it must not be replaced.
struct StoredRecords {
    std::vector<CTvnWWN> records;
    bool readable = true;
};
StoredRecords readStateFile(size_t count, LogFile& log);

/// Always `count` records, as readStateFile gives them.
std::vector<CTvnWWN> ReadExecute(size_t count, LogFile& log);

/// Stores the record of board `changed`. The other boards keep what the file has for them, which may be another
/// process's change or one that this process has not read yet. False, and logged, when the file cannot be written, or
/// when it stands but could not be read, or the changed record was never merged with it: then the file is left as it
/// is, for it may hold other boards' changes that this process does not know. The adapter has the names by then, so
/// the change has still been made.
bool WriteExecute(std::span<const CTvnWWN> records, uint32_t changed, LogFile& log);

/// Takes over the pending change of a stored record, unless a reboot has since activated or lost it.
void mergeStoredState(CTvnWWN& running, const CTvnWWN& stored, LogFile& log);

} // namespace rized
