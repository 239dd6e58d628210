// The dump directory as a test sees it, and a reader of record files that shares nothing with their writer.
#pragma once

#include "support/files.h"
#include "support/host.h"

#include <rized/rized.h>

#include <functional>

namespace rized::test {

inline const std::string kDumps = "/usr/sbin/qvmanager/Dump/";

std::string thisHost();

// The names in the dump directory, sorted.
std::vector<std::string> dumpNames();

// The same without the host name and the time stamp: "RZ41000001.fat".
std::vector<std::string> dumpKinds();

// The content of the only dump file with this extension.
std::string dumpFile(const std::string& extension);

struct DumpRecord {
    unsigned id = 0;      // the section of a host record, or the type of a port record
    std::string legend;   // of a host record
    uint32_t extent = 0;  // the three bytes after the id
    uint32_t address = 0; // of a port record
    std::string data;

    uint32_t littleWord(size_t index) const;
    uint32_t bigWord(size_t index) const;
};

// Throws unless the file is well formed from its start record to its end byte.
std::vector<DumpRecord> parseRecords(const std::string& file);

// In their order.
std::vector<DumpRecord> withId(const std::vector<DumpRecord>& records, unsigned id);

} // namespace rized::test
