// Creating dump files by a name that nobody else can point elsewhere.
#include "diag/dump/new_files.h"

#include "base/file.h"
#include "base/file_door.h"
#include "frame/door_refusal.h"

#include <sys/stat.h>

namespace rized {
namespace {

constexpr mode_t kDumpFileMode = 0666; // less the umask, as the dump files have always been

} // namespace

// Whatever stood under the name, a link of root's too, goes as a name of its own, never what it leads to.
Stream createDumpStream(const std::string& path)
{
    DoorFile made = createThroughDoor(path, kDumpFileMode, Existing::Replaced);
    traceRefusal(path, made);
    return streamOver(std::move(made.file), "w");
}

} // namespace rized
