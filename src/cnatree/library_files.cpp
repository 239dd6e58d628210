// Handing files to closed libraries by private names.
#include "cnatree/library_files.h"

#include "base/file_door.h"
#include "frame/door_refusal.h"

#include <optional>

namespace rized {
namespace {

// The library's own name for the file it writes: short, so that any caller's path that fits a parameter also fits once
// it leads into the private directory.
constexpr const char* kShortName = "file";
// An extension longer than this is not one that a library looks at.
constexpr size_t kLongestExtension = 16;

std::string_view lastNameOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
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
    std::optional<RM_STATUS> status;
    const DoorOutcome moved = writeThroughPrivateName(path_, kShortName + extensionOf(lastNameOf(path_)) + suffix_,
                                                      [&](const PrivateName& file) { status = write(file); });
    // A failed call's own status stands, whatever became of its file.
    if (status && (*status != RM_STATUS_OK || moved))
        return *status;
    traceRefusal(path_, moved);
    return cannotCreate_;
}

} // namespace rized
