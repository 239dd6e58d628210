// Creating dump files by a name that nobody else can point elsewhere, and the private directories for the files that
// the converged adapters' library writes by name.
#include "diag/dump/new_files.h"

#include "base/file.h"
#include "base/text.h"
#include "cnaconfig/dump_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>

namespace rized {
namespace {

constexpr mode_t kDumpFileMode = 0666; // less the umask, as the dump files have always been
constexpr int kTurns = 3;              // for a name that someone fills again as soon as it is emptied
constexpr const char* kPrivatePrefix = ".private.";
constexpr const char* kPrivateSuffix = ".part"; // so that it reads as unfinished, like a partial core file

std::atomic<unsigned> gPrivateDirectories{0};

Descriptor createDumpFile(const std::string& path)
{
    for (int turn = 0; turn < kTurns; ++turn) {
        if (Descriptor file = createNewFile(path, kDumpFileMode); file || errno != EEXIST)
            return file;
        // unlink() removes a link itself, never what it points at.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return {};
    }
    return {};
}

// Only root may write it, so whatever is in it is root's.
bool isPrivate(const Descriptor& directory)
{
    struct stat facts {};
    return ::fstat(directory.get(), &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == ::geteuid() &&
           (facts.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The name by which any process of root reaches a file in the directory, whatever is done meanwhile to the directory's
// own name: the library may hand the name to its daemon.
std::string reachThrough(const Descriptor& directory, std::string_view name)
{
    return formatText("/proc/%d/fd/%d/", ::getpid(), directory.get()).append(name);
}

void emptyAndRemove(const std::string& path, const Descriptor& directory)
{
    for (const std::string& name : listDirectory(reachThrough(directory, "")).value_or(std::vector<std::string>{}))
        ::unlinkat(directory.get(), name.c_str(), 0);
    // By name: had someone moved the directory away, this finds theirs, and rmdir() removes only an empty one.
    ::rmdir(path.c_str());
}

class PrivateDirectory {
public:
    static std::optional<PrivateDirectory> make()
    {
        for (int turn = 0; turn < kTurns; ++turn) {
            std::string path = formatText("%s/%s%d.%u%s", kDumpDirectory, kPrivatePrefix, ::getpid(),
                                          gPrivateDirectories++, kPrivateSuffix);
            if (::mkdir(path.c_str(), S_IRWXU) != 0) {
                if (errno == EEXIST)
                    continue;
                return std::nullopt;
            }
            // Someone may have put a directory of their own under the name since.
            Descriptor directory = Descriptor::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (!directory || !isPrivate(directory))
                return std::nullopt;
            return PrivateDirectory{std::move(path), std::move(directory)};
        }
        return std::nullopt;
    }

    PrivateDirectory(PrivateDirectory&&) = default;
    PrivateDirectory& operator=(PrivateDirectory&&) = delete;
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    ~PrivateDirectory()
    {
        if (directory_)
            emptyAndRemove(path_, directory_);
    }

    PrivateName namesOf(std::string_view name) const
    {
        return {reachThrough(directory_, name), std::string{path_}.append("/").append(name)};
    }

    // rename() replaces a link or a FIFO at `target` and never follows it.
    bool moveOut(std::string_view name, const std::string& target) const
    {
        return ::renameat(directory_.get(), std::string{name}.c_str(), AT_FDCWD, target.c_str()) == 0;
    }

private:
    PrivateDirectory(std::string path, Descriptor directory) : path_{std::move(path)}, directory_{std::move(directory)}
    {
    }

    std::string path_;
    Descriptor directory_;
};

} // namespace

Stream createDumpStream(const std::string& path)
{
    return streamOver(createDumpFile(path), "w");
}

RM_STATUS writeThroughPrivateName(const std::string& path, std::string_view name,
                                  const std::function<RM_STATUS(const PrivateName& privateName)>& write)
{
    const std::optional<PrivateDirectory> directory = PrivateDirectory::make();
    if (!directory)
        return RM_STATUS_ERROR_DUMP_CREATE;
    const RM_STATUS status = write(directory->namesOf(name));
    const bool moved = directory->moveOut(name, path);
    return status == RM_STATUS_OK && !moved ? RM_STATUS_ERROR_DUMP_CREATE : status;
}

void removeAbandonedPrivateDirectories()
{
    for (const std::string& name : listDirectory(kDumpDirectory).value_or(std::vector<std::string>{})) {
        if (!name.starts_with(kPrivatePrefix) || !name.ends_with(kPrivateSuffix))
            continue;
        const std::string path = std::string{kDumpDirectory} + '/' + name;
        const Descriptor directory = Descriptor::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (directory && isPrivate(directory))
            emptyAndRemove(path, directory);
    }
}

} // namespace rized
