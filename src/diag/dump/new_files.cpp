// Creating dump files by a name that nobody else can point elsewhere.
#include "diag/dump/new_files.h"

#include "base/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rized {
namespace {

constexpr mode_t kDumpFileMode = 0666; // less the umask, as the dump files have always been
constexpr int kTurns = 3;              // for a name that someone fills again as soon as it is emptied

Descriptor createDumpFile(const std::string& path)
{
    for (int turn = 0; turn < kTurns; ++turn) {
        if (Descriptor file = createNewFile(path, kDumpFileMode); file || errno != EEXIST)
            return file;
        // unlink() removes a link itself, never what it points at.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return {};
    }
    return {};
}

} // namespace

Stream createDumpStream(const std::string& path)
{
    return streamOver(createDumpFile(path), "w");
}

} // namespace rized
