// Whole files and directories.
#include "base/file.h"

#include "base/descriptor.h"
#include "base/scope_exit.h"
#include "base/text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rized {
namespace {

std::atomic<unsigned> gTemporaryFiles{0};

std::string followLinks(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

// Creation is exclusive, so a link that someone has put under the name is never followed.
Descriptor createBeside(const std::string& path, mode_t mode, std::string& name)
{
    for (;;) {
        name = formatText("%s.%d.%u.tmp", path.c_str(), ::getpid(), gTemporaryFiles++);
        Descriptor file = Descriptor::open(name, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (file || errno != EEXIST)
            return file;
    }
}

bool copyAccessRights(const std::string& from, const struct stat& rights, const Descriptor& to)
{
    if (::fchown(to.get(), rights.st_uid, rights.st_gid) != 0 || ::fchmod(to.get(), rights.st_mode & ALLPERMS) != 0)
        return false;

    constexpr const char* kAccessList = "system.posix_acl_access";
    Bytes list(XATTR_SIZE_MAX);
    const ssize_t size = ::getxattr(from.c_str(), kAccessList, list.data(), list.size());
    return size <= 0 || ::fsetxattr(to.get(), kAccessList, list.data(), static_cast<size_t>(size), 0) == 0;
}

} // namespace

bool fileExists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

std::optional<std::string> readTextFile(const std::string& path)
{
    const Descriptor file = Descriptor::open(path, O_RDONLY);
    return file ? file.readToEnd() : std::nullopt;
}

std::optional<Bytes> readBinaryFile(const std::string& path)
{
    const auto content = readTextFile(path);
    if (!content)
        return std::nullopt;
    const ByteView bytes = bytesOf(*content);
    return Bytes(bytes.begin(), bytes.end());
}

bool writeFile(const std::string& path, ByteView content, mode_t mode)
{
    Descriptor file = Descriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
    return file && file.writeAll(content) && file.close();
}

bool replaceFile(const std::string& path, ByteView content, mode_t mode)
{
    const std::string target = followLinks(path);
    struct stat rights {};
    const bool exists = ::stat(target.c_str(), &rights) == 0;

    std::string temporary;
    Descriptor file = createBeside(target, exists ? S_IRUSR | S_IWUSR : mode, temporary);
    if (!file)
        return false;
    ScopeExit discard{[&] {
        const int reason = errno;
        ::unlink(temporary.c_str());
        errno = reason;
    }};

    if (exists && !copyAccessRights(target, rights, file))
        return false;
    if (!file.writeAll(content) || ::fsync(file.get()) != 0 || !file.close())
        return false;
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return false;

    discard.dismiss();
    return true;
}

std::optional<std::vector<std::string>> listDirectory(const std::string& path)
{
    DIR* const directory = ::opendir(path.c_str());
    if (directory == nullptr)
        return std::nullopt;
    const ScopeExit close{[directory] { ::closedir(directory); }};

    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    std::ranges::sort(names);
    return names;
}

} // namespace rized
