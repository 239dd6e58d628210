// The files that a closed library opens by their names: the converged adapters' library and the key manager's client
// library. Either opens them itself, as root, and would follow a link or wait on a FIFO that a member of a management
// group left under the name, so it never gets a caller's name. What it reads is a copy, in root's own memory, of the
// bytes that were read here once, through root's links alone; what it writes is written in a directory of root's
// alone and then moved onto the caller's name, as a new file of root's.
//
// The code that calls such a library takes a FileToRead or a FileToWrite, which hand on only private names, and looks
// for what it needs in the library (a node, an action, a setting that says there is something to write) before it
// hands the file on: nothing is opened or made while the call would fail anyway.
#pragma once

#include "base/private_directory.h"
#include "base/whole_file.h"

#include <rized/status.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rized {

using WithPrivateName = std::function<RM_STATUS(const PrivateName& file)>;

/// The longest path of a caller's that a parameter of the converged adapters' library holds.
inline constexpr size_t kMaxLibraryPath = 255;
/// For a library that takes a path of any length.
inline constexpr size_t kAnyLength = SIZE_MAX;

/// A file that the library is to read.
class FileToRead {
public:
    /// The regular file that `path` leads to through root's links alone. `cannotOpen` is the status of one that cannot
    /// be opened or read so, or that holds more than kMostReadWhole bytes.
    FileToRead(std::string path, RM_STATUS cannotOpen, size_t longest = kMaxLibraryPath)
        : path_{std::move(path)}, cannotOpen_{cannotOpen}, longest_{longest}
    {
    }
    /// Bytes that were read, and checked, already from the file `path`; `cannotCopy` where no copy can be made.
    FileToRead(ByteView content, std::string path, RM_STATUS cannotCopy)
        : path_{std::move(path)}, cannotOpen_{cannotCopy}, content_{content}, given_{true}
    {
    }

    /// For a library that says itself what it makes of a file that it cannot open: where this one cannot be read here,
    /// the library gets a name that leads to no file, and answers as for a missing one. A path of any length.
    static FileToRead answeredByTheLibrary(std::string path)
    {
        FileToRead file{std::move(path), RM_STATUS_ERROR_OPENING_RESOURCE, kAnyLength};
        file.nowhereWhenUnread_ = true;
        return file;
    }

    const std::string& path() const { return path_; }

    /// Calls `read` with root's private copy of the file, which is gone when it returns. Gives RM_STATUS_ERROR_ARG,
    /// and reads nothing, when the caller's path is longer than `longest`; else the status of `read`, or `cannotOpen`
    /// when the file cannot be read or copied.
    RM_STATUS handOn(const WithPrivateName& read) const;

private:
    std::string path_;
    RM_STATUS cannotOpen_ = RM_STATUS_ERROR_OPENING_RESOURCE;
    size_t longest_ = kAnyLength;
    ByteView content_;
    bool given_ = false;
    bool nowhereWhenUnread_ = false;
};

/// A file that the library is to write.
class FileToWrite {
public:
    /// At `path`. `cannotCreate` is the status when nothing could be made there, or nothing could be moved there after
    /// a call that succeeded. While it is written, the file has a short name of the library's own, with the caller's
    /// extension and then `suffix`.
    FileToWrite(std::string path, RM_STATUS cannotCreate, std::string suffix = {}, size_t longest = kMaxLibraryPath)
        : path_{std::move(path)}, cannotCreate_{cannotCreate}, suffix_{std::move(suffix)}, longest_{longest}
    {
    }

    const std::string& path() const { return path_; }

    /// Calls `write` with a name in a private directory that is made in the directory that `path` leads to, through
    /// root's links alone; what it leaves under that name is then moved to `path`, in place of whatever stands there,
    /// also after a failure, since it may be all there will be. Gives RM_STATUS_ERROR_ARG, and makes nothing, when the
    /// caller's path is longer than `longest`; else the status of `write`, or `cannotCreate`, and rm.log says why.
    RM_STATUS handOn(const WithPrivateName& write) const;

private:
    std::string path_;
    RM_STATUS cannotCreate_;
    std::string suffix_;
    size_t longest_;
};

} // namespace rized
