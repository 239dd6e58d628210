// Naming an image in the repository, and copying an image into it.
#include "frame/repository.h"

#include "base/descriptor.h"
#include "base/file_door.h"
#include "base/whole_file.h"
#include "frame/door_refusal.h"
#include "frame/log.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace rized {

std::string clientRepository;

namespace {

constexpr mode_t kRepositoryMode = 0660; // of the directory too: only root enters it

struct Image {
    FileContent content;
    Mark copyMark;
};

// Root's links are followed; a link that anyone else made, wherever it stands in the path, a pipe or a device is
// refused at once, and so is a file too large for any flash, a sparse one among them, before it is read.
std::optional<Image> readWholeImage(const std::string& path)
{
    const DoorFile door = openThroughDoor(Purpose::CopyIn, path);
    traceRefusal(path, door);
    const Descriptor& file = door.file;
    if (!file)
        return std::nullopt;
    struct stat facts {};
    if (::fstat(file.get(), &facts) != 0) {
        rm_printf("RM_ImportHBAFileUNIX: error calling fstat");
        return std::nullopt;
    }
    std::optional<FileContent> content = readWholeFile(file);
    if (!content)
        return std::nullopt;
    return Image{std::move(*content), door.copyMark};
}

} // namespace

PathParts splitpath(std::string_view path)
{
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view file = path.substr(nameStart);
    const size_t dot = std::min(file.rfind('.'), file.size());
    return {path.substr(0, nameStart), file.substr(0, dot), file.substr(dot)};
}

std::string GenerateRepositoryNameUNIX(std::string_view path)
{
    const PathParts parts = splitpath(path);
    std::string name{parts.name};
    std::ranges::replace(name, ' ', '_');
    return clientRepository + name.append(parts.extension);
}

bool createRepositoryDirectory(const std::string& directory)
{
    return ::mkdir(directory.c_str(), kRepositoryMode) == 0 || errno == EEXIST;
}

RM_STATUS importIntoRepository(const std::string& path)
{
    const std::string copy = GenerateRepositoryNameUNIX(path);
    if (copy == path)
        return RM_STATUS_OK;

    const auto image = readWholeImage(path);
    if (!image)
        return RM_STATUS_ERROR;
    if (!createRepositoryDirectory(clientRepository)) {
        rm_printf("RM_ImportHBAFileUNIX: error creating client repo");
        return RM_STATUS_ERROR_OPENING_RESOURCE;
    }
    // The management groups may write the repository: whatever they left under the name is replaced, and a link there
    // is never written through. They may also move any of root's files there to the name, so the copy is never more
    // open than the repository's mode less the umask, whatever stood there. The transfer sends it as the library's own
    // only where no other account chose the file that was read.
    const DoorOutcome written = writeThroughDoor(copy, image->content.bytes(), kRepositoryMode, image->copyMark);
    traceRefusal(copy, written);
    return written ? RM_STATUS_OK : RM_STATUS_ERROR_OPENING_RESOURCE;
}

} // namespace rized
