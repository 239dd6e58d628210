// Reading the names that a directory holds, through a descriptor: the one guard of every listing in the library.
#pragma once

#include "base/descriptor.h"

#include <dirent.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rized {

class DirectoryListing {
public:
    // A listing from the start of the directory that `directory` is open on (O_PATH will do), through a descriptor of
    // its own, so that the caller's stays as it is. Nothing, with errno, where it is no directory that can be read.
    static std::optional<DirectoryListing> of(int directory);

    DirectoryListing(DirectoryListing&& other) noexcept : stream_{std::exchange(other.stream_, nullptr)} {}
    DirectoryListing& operator=(DirectoryListing&&) = delete;
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;
    ~DirectoryListing();

    // The next name, never "." or "..", valid until the next call; nothing at the end.
    std::optional<std::string_view> next();

    // The listed directory, for the calls that look up a name in it.
    int directory() const;

private:
    explicit DirectoryListing(DIR* stream) : stream_{stream} {}

    DIR* stream_;
};

// The names in the directory that `directory` is open on, sorted.
std::optional<std::vector<std::string>> namesIn(int directory);

} // namespace rized
