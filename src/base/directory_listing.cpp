// Reading the names that a directory holds.
#include "base/directory_listing.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace rized {

std::optional<DirectoryListing> DirectoryListing::of(int directory)
{
    Descriptor own{::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (!own)
        return std::nullopt;
    DIR* const stream = ::fdopendir(own.get());
    if (stream == nullptr)
        return std::nullopt;
    own.release();
    return DirectoryListing{stream};
}

DirectoryListing::~DirectoryListing()
{
    if (stream_ != nullptr)
        ::closedir(stream_);
}

std::optional<std::string_view> DirectoryListing::next()
{
    while (const dirent* const entry = ::readdir(stream_)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            return name;
    }
    return std::nullopt;
}

int DirectoryListing::directory() const
{
    return ::dirfd(stream_);
}

std::optional<std::vector<std::string>> namesIn(int directory)
{
    std::optional<DirectoryListing> listing = DirectoryListing::of(directory);
    if (!listing)
        return std::nullopt;
    std::vector<std::string> names;
    while (const std::optional<std::string_view> name = listing->next())
        names.emplace_back(*name);
    std::ranges::sort(names);
    return names;
}

} // namespace rized
