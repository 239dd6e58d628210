// Whole files and directories.
#include "base/file.h"

#include "base/descriptor.h"
#include "base/directory_listing.h"
#include "base/path_walk.h"
#include "base/replacement.h"
#include "base/whole_file.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace rized {
namespace {

std::string followLinks(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

// The directory that `path` names as the kernel finds it, every link followed.
PlaceInDirectory placeOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {Descriptor::open(".", O_PATH | O_DIRECTORY), path};
    return {Descriptor::open(slash == 0 ? "/" : path.substr(0, slash), O_PATH | O_DIRECTORY), path.substr(slash + 1)};
}

} // namespace

bool fileExists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

std::optional<std::string> readTextFile(const std::string& path)
{
    const Descriptor file = Descriptor::open(path, O_RDONLY);
    if (!file)
        return std::nullopt;
    // The files of /proc and /sys do not know their size, so the bound holds for what is read as well. The groups may
    // write some of the settings in /etc, and a sparse file there is refused before more than its first block is read.
    // A setting fits in one block, and is read with no more calls than that: the anti-replay digest reads its key here
    // on every command. The block is not cleared, as only what is read into it is used.
    std::string content;
    std::array<uint8_t, 16384> block; // NOLINT(cppcoreguidelines-pro-type-member-init)
    bool sizeJudged = false;
    while (const std::optional<size_t> count = file.read(block)) {
        if (content.size() + *count > kMostReadWhole) {
            errno = EFBIG;
            return std::nullopt;
        }
        content += charsOf(std::span{block}.first(*count));
        if (*count < block.size())
            return content;
        if (!sizeJudged) {
            struct stat facts {};
            if (::fstat(file.get(), &facts) != 0)
                return std::nullopt;
            if (S_ISREG(facts.st_mode) && static_cast<uint64_t>(facts.st_size) > kMostReadWhole) {
                errno = EFBIG;
                return std::nullopt;
            }
            sizeJudged = true;
        }
    }
    return std::nullopt;
}

bool writeFile(const std::string& path, ByteView content, mode_t mode)
{
    Descriptor file = Descriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
    return file && file.writeAll(content) && file.close();
}

bool replaceFile(const std::string& path, ByteView content, mode_t mode)
{
    const PlaceInDirectory target = placeOf(followLinks(path));
    if (!target.directory)
        return false;
    const std::optional<Rights> lent = rightsLentAt(target);
    return replaceAt(target, content, lent ? *lent : newFileRights(mode), Marking::None);
}

std::optional<std::vector<std::string>> listDirectory(const std::string& path)
{
    const Descriptor directory = Descriptor::open(path, O_RDONLY | O_DIRECTORY);
    return directory ? namesIn(directory.get()) : std::nullopt;
}

Stream streamOver(Descriptor file, std::string_view mode)
{
    if (!file)
        return nullptr;
    Stream stream{::fdopen(file.get(), std::string{mode}.c_str())};
    if (stream)
        file.release();
    return stream;
}

} // namespace rized
