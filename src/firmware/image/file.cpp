// Firmware files: what their names say, and their bytes.
#include "firmware/image/file.h"

#include "base/file_door.h"
#include "firmware/results.h"
#include "frame/door_refusal.h"

#include <array>
#include <fcntl.h>

namespace rized {
namespace {

constexpr size_t kShortestName = 4;
constexpr size_t kLongestName = 255;

struct Extension {
    std::string_view lower;
    std::string_view upper;
    FileKind kind;
};

constexpr auto kExtensions = std::to_array<Extension>({
    {".all", ".ALL", FileKind::All},
    {".dwc", ".DWC", FileKind::Dwc},
    {".bwc", ".BWC", FileKind::Bwc},
    {".fwc", ".FWC", FileKind::Fwc},
    {".prg", ".PRG", FileKind::Prg},
    {".ufi", ".UFI", FileKind::Ufi},
    {".grp", ".GRP", FileKind::Grp},
});

} // namespace

bool isUsableFileName(std::string_view name)
{
    return name.size() >= kShortestName && name.size() <= kLongestName;
}

FileKind fileKindOf(std::string_view name)
{
    for (const Extension& extension : kExtensions) {
        if (name.ends_with(extension.lower) || name.ends_with(extension.upper))
            return extension.kind;
    }
    return FileKind::Other;
}

ChecksumKind GetFileChecksumType(std::string_view name)
{
    return name.ends_with(".aif") || name.ends_with(".AIF") ? ChecksumKind::None : ChecksumKind::Words;
}

ImageFile::ImageFile(const std::string& path) : status_{read(path)} {}

RM_STATUS ImageFile::read(const std::string& path)
{
    // The repository is writable by the management groups: a link that a member planted there must not lead root to
    // another file, nor a pipe make it wait, with the port's semaphore held, for a writer. Root's own links are
    // followed.
    const DoorFile door = openThroughDoor(Purpose::ReadForCaller, path);
    traceRefusal(path, door);
    if (!door)
        return kFileOpenFailed;
    std::optional<FileContent> whole = readWholeFile(door.file);
    if (!whole)
        return kFileReadFailed;
    content_ = std::move(*whole);
    return RM_STATUS_OK;
}

} // namespace rized
