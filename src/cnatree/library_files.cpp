// Handing files to closed libraries by private names.
#include "cnatree/library_files.h"

#include "base/file_door.h"
#include "base/path_walk.h"
#include "frame/door_refusal.h"

#include <fcntl.h>

namespace rized {
namespace {

// The library's own name for the file it writes: short, so that any caller's path that fits a parameter also fits once
// it leads into the private directory.
constexpr const char* kShortName = "file";
// An extension longer than this is not one that a library looks at.
constexpr size_t kLongestExtension = 16;

std::string directoryPartOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return std::string{slash == 0 ? "/" : path.substr(0, slash)};
}

std::string extensionOf(std::string_view name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() - dot > kLongestExtension)
        return {};
    return std::string{name.substr(dot)};
}

} // namespace

RM_STATUS FileToRead::handOn(const WithPrivateName& read) const
{
    if (path_.size() > longest_)
        return RM_STATUS_ERROR_ARG;
    std::optional<PrivateCopy> copy;
    if (given_) {
        copy = PrivateCopy::of(content_);
    } else if (const DoorFile door = openThroughDoor(Purpose::ReadForCaller, path_)) {
        copy = PrivateCopy::readFrom(door.file, kMostReadWhole);
    } else {
        traceRefusal(path_, door);
    }
    if (copy)
        return read(copy->name());
    if (!nowhereWhenUnread_)
        return cannotOpen_;
    const std::optional<PrivateCopy> nothing = PrivateCopy::of({});
    return nothing ? read(nothing->nameOfNothing()) : cannotOpen_;
}

RM_STATUS FileToWrite::handOn(const WithPrivateName& write) const
{
    if (path_.size() > longest_)
        return RM_STATUS_ERROR_ARG;
    PlaceInDirectory place = walkToDirectory(path_);
    if (!place.directory)
        return cannotCreate_;
    const std::optional<PrivateDirectory> directory =
        PrivateDirectory::makeIn(std::move(place.directory), directoryPartOf(path_));
    if (!directory)
        return cannotCreate_;
    const std::string name = kShortName + extensionOf(place.name) + suffix_;
    const RM_STATUS status = write(directory->namesOf(name));
    const bool moved = directory->moveOut(name, place.name);
    return status == RM_STATUS_OK && !moved ? cannotCreate_ : status;
}

} // namespace rized
