// Handing files to the converged adapters' library by names in private directories.
#include "cnatree/library_files.h"

#include "base/file.h"
#include "base/path_walk.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace rized {
namespace {

// Root's own, and any file system will do: the copy of an image or a provisioning file is there only while the
// library reads it.
constexpr const char* kCopyDirectory = "/tmp";

// Many times any adapter's flash, and far more than any provisioning file: a stray file, even a sparse one, must not
// fill memory and the copies' file system.
constexpr uint64_t kMostCopied = uint64_t{256} << 20U;

std::string directoryPartOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string lastNameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// `place` is where `path` leads.
RM_STATUS writeInPlace(PlaceInDirectory place, const std::string& path, std::string_view name,
                       const WithPrivateName& write, RM_STATUS cannotCreate)
{
    if (!place.directory)
        return cannotCreate;
    const std::optional<PrivateDirectory> directory =
        PrivateDirectory::makeIn(std::move(place.directory), directoryPartOf(path));
    if (!directory)
        return cannotCreate;
    const RM_STATUS status = write(directory->namesOf(name));
    const bool moved = directory->moveOut(name, place.name);
    return status == RM_STATUS_OK && !moved ? cannotCreate : status;
}

RM_STATUS readCopy(ByteView content, std::string_view name, const WithPrivateName& read, RM_STATUS cannotCopy)
{
    Descriptor parent = Descriptor::open(kCopyDirectory, O_PATH | O_DIRECTORY);
    if (!parent)
        return cannotCopy;
    const std::optional<PrivateDirectory> directory = PrivateDirectory::makeIn(std::move(parent), kCopyDirectory);
    if (!directory || !directory->putFile(name, content))
        return cannotCopy;
    return read(directory->namesOf(name));
}

} // namespace

RM_STATUS writeThroughPrivateName(const std::string& path, std::string_view name, const WithPrivateName& write,
                                  RM_STATUS cannotCreate)
{
    return writeInPlace(walkToDirectory(path), path, name, write, cannotCreate);
}

RM_STATUS writeThroughPrivateName(const std::string& path, const WithPrivateName& write, RM_STATUS cannotCreate)
{
    PlaceInDirectory place = walkToDirectory(path);
    const std::string name = place.name;
    return writeInPlace(std::move(place), path, name, write, cannotCreate);
}

RM_STATUS readPrivateCopy(ByteView content, std::string_view name, const WithPrivateName& read)
{
    return readCopy(content, name, read, RM_STATUS_ERROR_OPENING_RESOURCE);
}

RM_STATUS readPrivateCopy(const std::string& path, RM_STATUS cannotOpen, const WithPrivateName& read)
{
    const Descriptor file = openRegularFile(path, O_RDONLY);
    struct stat facts {};
    if (!file || ::fstat(file.get(), &facts) != 0 || static_cast<uint64_t>(facts.st_size) > kMostCopied)
        return cannotOpen;
    // One byte more shows a file that grows while it is read.
    Bytes content(static_cast<size_t>(facts.st_size) + 1);
    const std::optional<size_t> count = file.read(content);
    if (!count || *count == content.size())
        return cannotOpen;
    return readCopy(ByteView{content}.first(*count), lastNameOf(path), read, cannotOpen);
}

} // namespace rized
