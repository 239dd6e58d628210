// The kernel's record of what is mounted where, as the calling thread sees it.
#include "base/mount_table.h"

#include "base/file.h"
#include "base/text.h"

#include <algorithm>
#include <string_view>

namespace rized {
namespace {

// The calling thread's own, as a mount namespace may be a thread's, and the process's entry goes with its first thread,
// which a hosting daemon's main() may end.
constexpr const char* kMountTable = "/proc/thread-self/mountinfo";
// The fields before the optional tags: id, parent, device, root, mount point and options.
constexpr std::ptrdiff_t kFixedFields = 6;
// After the separator: type, source and the file system's options.
constexpr std::ptrdiff_t kFieldsAfterSeparator = 3;

} // namespace

std::optional<std::vector<Mount>> readMountTable()
{
    const std::optional<std::string> table = readTextFile(kMountTable);
    if (!table)
        return std::nullopt;
    std::vector<Mount> mounts;
    for (const std::string_view line : splitLines(*table)) {
        const std::vector<std::string_view> fields = splitWords(line);
        const auto tags = fields.begin() + std::min<std::ptrdiff_t>(kFixedFields, std::ssize(fields));
        const auto separator = std::find(tags, fields.end(), std::string_view{"-"});
        if (separator == fields.end() || fields.end() - separator <= kFieldsAfterSeparator)
            continue;
        mounts.push_back(Mount{.device = std::string{fields[2]},
                               .point = std::string{fields[4]},
                               .type = std::string{separator[1]},
                               .options = std::string{separator[3]}});
    }
    return mounts;
}

} // namespace rized
