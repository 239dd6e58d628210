// Whole files and directories.
#include "base/file.h"

#include "base/descriptor.h"
#include "base/directory_listing.h"
#include "base/path_walk.h"
#include "base/replacement.h"
#include "base/whole_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <linux/magic.h>
#include <optional>
#include <sys/stat.h>
#include <sys/statfs.h>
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

namespace {

// The files of /proc and /sys do not know their size, so the bound holds for what is read as well. The groups may
// write some of the settings in /etc, and a sparse file there is refused before more than its first block is read.
// A setting fits in one block, and is read with no more calls than that. The block is not cleared, as only what is
// read into it is used.
std::optional<std::string> readOpenText(const Descriptor& file)
{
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

bool sameTime(const timespec& one, const timespec& other)
{
    return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

// Put in its place, written, cut, or given other rights: the change time moves with any of these.
bool isUnchanged(const struct stat& before, const struct stat& now)
{
    return before.st_dev == now.st_dev && before.st_ino == now.st_ino && before.st_size == now.st_size &&
           sameTime(before.st_mtim, now.st_mtim) && sameTime(before.st_ctim, now.st_ctim);
}

// A file changed less than this long ago may change again within the same tick of the file system's clock, and would
// then look as it did.
constexpr time_t kSettledSeconds = 2;

// Against the kernel's own clock, which stamps the file, and never the program's, which the tests move.
bool hasSettled(const struct stat& facts)
{
    timespec now{};
    return ::clock_gettime(CLOCK_REALTIME, &now) == 0 && now.tv_sec - facts.st_ctim.tv_sec > kSettledSeconds;
}

// What another host serves may change there without its times showing it here at once, as the facts that a look
// gives come from what this host last heard; opening such a file asks the server again.
bool isOnThisHost(const Descriptor& file)
{
    // The kinds are 32 bits wide, whatever the width of the field on this machine.
    constexpr std::array<uint32_t, 8> kServedFromElsewhere{
        NFS_SUPER_MAGIC,  CIFS_SUPER_MAGIC, SMB2_SUPER_MAGIC, SMB_SUPER_MAGIC,
        FUSE_SUPER_MAGIC, CEPH_SUPER_MAGIC, V9FS_MAGIC,       AFS_SUPER_MAGIC,
    };
    struct statfs where {};
    return ::fstatfs(file.get(), &where) == 0 &&
           std::ranges::find(kServedFromElsewhere, static_cast<uint32_t>(where.f_type)) == kServedFromElsewhere.end();
}

} // namespace

std::optional<std::string> readTextFile(const std::string& path)
{
    const Descriptor file = Descriptor::open(path, O_RDONLY);
    return file ? readOpenText(file) : std::nullopt;
}

TextIfChanged readTextFileIfChanged(const std::string& path, FileVersion& version)
{
    struct stat seen {};
    if (version.known && ::stat(path.c_str(), &seen) == 0 && isUnchanged(version.facts, seen))
        return {.unchanged = true};
    version = {};
    const Descriptor file = Descriptor::open(path, O_RDONLY);
    struct stat facts {};
    if (!file || ::fstat(file.get(), &facts) != 0)
        return {};
    // Looked at before it is read: a change in between leaves the file other than these facts say.
    TextIfChanged result{.text = readOpenText(file)};
    if (result.text && hasSettled(facts) && isOnThisHost(file))
        version = {.facts = facts, .known = true};
    return result;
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
