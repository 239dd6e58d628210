// The firmware repository: the one directory from which images are downloaded.
#pragma once

#include <rized/status.h>

#include <string>
#include <string_view>

namespace rized {

/// The repository directory with a trailing "/", as read at start-up.
extern std::string clientRepository;

struct PathParts {
    std::string_view directory; ///< with its last "/"
    std::string_view name;
    std::string_view extension; ///< from the last "." after the directory
};

/// The parts point into `path`.
PathParts splitpath(std::string_view path);

/// Where the repository keeps a file: the caller's directory is dropped and each blank of the name becomes "_".
std::string GenerateRepositoryNameUNIX(std::string_view path);

/// Creates the directory, but not its parents, unless it exists.
bool createRepositoryDirectory(const std::string& directory);

/// Copies a file into the repository. A failure leaves no partial copy.
RM_STATUS importIntoRepository(const std::string& path);

} // namespace rized
