// The names of the dump directory without host and time, and a parser that checks the record file's framing.
#include "dump_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <regex>
#include <thread>
#include <unistd.h>

namespace rized::test {
namespace {

// Lists the dump directory in forms that tests can compare, and takes record files apart byte by
// byte. The parser moves a single position forward through the file, and each read checks the
// bytes left before it advances, so a parse that returns has accounted for every byte from the
// start record to the end byte. Numbers are built from the high byte down, whatever the byte order
// of the machine. Broken framing is reported by an exception, not by a partial result.
uint32_t bigNumber(std::string_view bytes)
{
    uint32_t value = 0;
    for (const char byte : bytes)
        value = value << 8U | static_cast<uint8_t>(byte);
    return value;
}

void require(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error{what};
}

class Parser {
public:
    explicit Parser(const std::string& file) : file_{file} {}

    std::vector<DumpRecord> parse()
    {
        require(number(4) == 0x81000000, "no start record");
        std::vector<DumpRecord> records;
        // 0x82 ends the file and 0x83 opens a host record; any other type is read as a port
        // record.
        for (unsigned type = number(1); type != 0x82; type = number(1))
            records.push_back(type == 0x83 ? hostRecord() : portRecord(type));
        require(at_ == file_.size(), "bytes after the end");
        return records;
    }

private:
    std::string take(size_t count)
    {
        // Subtracting avoids an overflow: when a legend has no terminator, find yields npos and
        // count is huge, which must fail here.
        require(count <= file_.size() - at_, "the file ends early");
        return file_.substr(std::exchange(at_, at_ + count), count);
    }

    uint32_t number(size_t width) { return bigNumber(take(width)); }

    // The high byte times the low 16 bits: 0x040010 gives 4 * 16 = 64 bytes, and 0x040000 gives
    // 1024 where zero counts as 256.
    static size_t arraySize(uint32_t extent, size_t countForZero)
    {
        return (extent >> 16U) * ((extent & 0xFFFFU) != 0 ? extent & 0xFFFFU : countForZero);
    }

    DumpRecord hostRecord()
    {
        DumpRecord record{.id = number(1)};
        record.legend = take(file_.find('\0', at_) - at_);
        // The legend's terminator was not taken, so these two bytes are that zero and the repeated
        // id, which together equal the id.
        require(number(2) == record.id, "the id is not repeated");
        record.extent = number(3);
        record.data = take(record.id == 0xA9 ? arraySize(record.extent, 0) : record.extent);
        // Zero bytes pad a text to a multiple of four in the file: at position 10 two follow, at
        // 12 none.
        if (record.id >= 0x90 && record.id <= 0x92) {
            require(record.data.ends_with('\0') && number((4 - at_ % 4) % 4) == 0,
                    "a text is not terminated and padded");
            record.data.pop_back();
        }
        return record;
    }

    DumpRecord portRecord(unsigned type)
    {
        DumpRecord record{.id = type, .extent = number(3), .address = number(4)};
        record.data = take((type & 0x20U) != 0 ? arraySize(record.extent, 256) : record.extent);
        return record;
    }

    const std::string& file_;
    size_t at_ = 0;
};

} // namespace

std::string thisHost()
{
    char name[65] = {};
    ::gethostname(name, sizeof name);
    return name;
}

std::vector<std::string> dumpNames()
{
    std::vector<std::string> names;
    // With the error code a missing directory gives an empty list instead of an exception.
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator{kDumps, missing})
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

std::vector<std::string> dumpKinds()
{
    const std::regex form{thisHost() + R"(_(.*)_\d{6}-\d{6}(\..*))"};
    std::vector<std::string> kinds;
    for (const std::string& name : dumpNames())
        kinds.push_back(std::regex_replace(name, form, "$1$2"));
    // Without the time stamps the earlier order need not hold.
    std::ranges::sort(kinds);
    return kinds;
}

std::string dumpFile(const std::string& extension)
{
    std::vector<std::string> names = dumpNames();
    std::erase_if(names, [&](const std::string& name) { return !name.ends_with(extension); });
    require(names.size() == 1, "not exactly one such dump file");
    return fileText(kDumps + names.front());
}

uint32_t DumpRecord::bigWord(size_t index) const
{
    return bigNumber(data.substr(4 * index, 4));
}

uint32_t DumpRecord::littleWord(size_t index) const
{
    return __builtin_bswap32(bigWord(index));
}

std::vector<DumpRecord> parseRecords(const std::string& file)
{
    return Parser{file}.parse();
}

std::vector<DumpRecord> withId(const std::vector<DumpRecord>& records, unsigned id)
{
    std::vector<DumpRecord> found;
    std::ranges::copy_if(records, std::back_inserter(found), [&](const DumpRecord& record) { return record.id == id; });
    return found;
}

} // namespace rized::test
