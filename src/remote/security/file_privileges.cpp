// The access entries that let the members of the management groups run the tools without being root.
#include "base/access_list.h"
#include "base/descriptor.h"
#include "base/file.h"
#include "base/ownership.h"
#include "base/path_walk.h"
#include "base/process.h"
#include "base/text.h"
#include "base/whole_file.h"
#include "frame/guarded.h"
#include "frame/host_config.h"
#include "frame/lock_file.h"
#include "frame/log.h"

#include <rized/security.h>

#include <array>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace rized {
namespace {

struct Group {
    const char* name;
    // The user groups may not change state, so they may not write where root finds what it runs or its settings.
    bool administrator;
};

constexpr std::array kGroups{Group{"qvmadmin", true}, Group{"qvmlocaladmin", true}, Group{"qvmuser", false},
                             Group{"qvmlocaluser", false}};

constexpr std::array kConfigurationFiles{"/etc/tavrinDiscConfig", "/etc/tavrinRMConfig", "/etc/tavrinRMOptions",
                                         "/etc/tavrinRMPref"};

const char* configurationRights(const Group& group)
{
    return group.administrator ? "rw" : "r";
}

enum class Reach { Itself, Tree, Children };
enum class WhenMissing { Leave, MakeDirectory, MakeFile };

struct InstalledFile {
    const char* name; // in the install directory
    const char* rights = "";
    const char* userRights = nullptr; // where the user groups get less than the administrators
    bool needsJre = false;            // belongs to the graphical tool, which is installed with its Java runtime
    Reach reach = Reach::Itself;
    WhenMissing whenMissing = WhenMissing::Leave;

    const char* rightsOf(const Group& group) const
    {
        return group.administrator || userRights == nullptr ? rights : userRights;
    }
};

constexpr std::array kGranted{
    InstalledFile{"", "rwx", "rx"},
    InstalledFile{"adpcli", "rx"},
    InstalledFile{.name = "jre", .rights = "rx", .needsJre = true, .reach = Reach::Tree},
    InstalledFile{.name = "qvmanager", .rights = "rx", .needsJre = true},
    InstalledFile{.name = "config", .rights = "rwx", .needsJre = true},
    InstalledFile{.name = "config", .rights = "rw", .needsJre = true, .reach = Reach::Children},
    InstalledFile{"convert_conf_file", "rx"},
    InstalledFile{"rm.log", "rw"},
    InstalledFile{"cnaboardmgmt.log", "rw"},
    InstalledFile{"RMRepository", "rwx"},
    InstalledFile{.name = "misc", .rights = "rx", .whenMissing = WhenMissing::MakeDirectory},
    InstalledFile{.name = "misc/lockFile.sem", .rights = "rw", .whenMissing = WhenMissing::MakeFile},
    InstalledFile{.name = "misc/hbahost_lock.sem", .rights = "rw", .whenMissing = WhenMissing::MakeFile},
    InstalledFile{"Dump", "rwx"},
};

constexpr std::array kRevoked{
    InstalledFile{""},
    InstalledFile{"adpcli"},
    InstalledFile{"convert_conf_file"},
    InstalledFile{"rm.log"},
    InstalledFile{"cnaboardmgmt.log"},
    InstalledFile{"RMRepository"},
    InstalledFile{"Dump"},
    InstalledFile{"misc"},
    InstalledFile{"qvmanager"},
    InstalledFile{.name = "jre", .reach = Reach::Tree},
    InstalledFile{"config"},
    InstalledFile{.name = "config", .reach = Reach::Children},
};

using Arguments = std::vector<std::string>;

std::string installedPath(const char* name)
{
    return std::string{kInstallDir} + name;
}

bool hasManagementGroup()
{
    const auto groups = runProgram({"getent", "group"}, Output::Capture);
    if (groups && contains(groups->output, "qvm"))
        return true;
    trace(Log::Security, "\nSetFilePrivileges: check for QVM group configuration failed.\n");
    return false;
}

// Whether the groups are given entries, or have theirs taken away.
enum class Change { Grant, Revoke };

// Narrowed to the bits of the file that was read, and to the umask.
constexpr mode_t kCopyMode = ACCESSPERMS;

// Where hard links are unprotected, the file found may be a name that outlived the first of any file of the host that
// every account may read, a library that a daemon of root's maps among them: the groups' entries would let them write
// it. So they go to a new file of root's with the same content at the name, never more open than the file read, and
// the file found is left as it stands.
Descriptor copyOfRootsOwn(const std::string& path, const Descriptor& found)
{
    // A file larger than anything that the library reads whole is left without entries rather than read.
    struct stat facts {};
    if (::fstat(found.get(), &facts) != 0)
        return {};
    const std::optional<FileContent> content = readWholeFile(found);
    return content ? replaceFileMadeFromAndOpen(path, content->bytes(), kCopyMode, facts) : Descriptor{};
}

// The regular files in a directory that the groups may write, each with only the one name, opened so that setfacl
// reaches them through the descriptor. A member could have put a link there to any file of the host, which setfacl by
// name would follow and open to the groups (or strip of its entries), or could swap a file for one between a check and
// setfacl's use of the name. Where hard links are unprotected, a name there may have outlived the first name of any
// file, so only a file that anyone may read gets the groups' entries, and then as root's own copy. Taking entries away
// widens nothing, and an entry given while hard links were protected must not outlast a change of the setting, so
// they are taken from every such file. A file that a member holds a lease on is left as one that cannot be opened,
// rather than waited for. Hidden names are left, as a shell's "*" leaves them.
std::vector<Descriptor> openChildren(const std::string& directory, Change change)
{
    std::vector<Descriptor> files;
    for (const std::string& name : listDirectory(directory).value_or(Arguments{})) {
        if (name.starts_with('.'))
            continue;
        const std::string path = std::string{directory}.append("/").append(name);
        Descriptor file =
            change == Change::Grant ? openToPassOn(path, LastName::AsItStands) : openRegularFileAtName(path, O_RDONLY);
        if (file && change == Change::Grant && !hardLinksProtected())
            file = copyOfRootsOwn(path, file);
        if (file)
            files.push_back(std::move(file));
    }
    return files;
}

// What a grant or a removal reaches: names for setfacl, and the descriptors that they stand for, which stay open
// until it has run.
struct Targets {
    std::vector<Descriptor> files;
    Arguments names;
};

Targets targetsOf(Change change, const std::string& path, Reach reach)
{
    Targets targets;
    if (reach != Reach::Children) {
        targets.names.push_back(path);
        return targets;
    }
    targets.files = openChildren(path, change);
    for (const Descriptor& file : targets.files)
        targets.names.push_back(nameThroughCallingThread(file.get()));
    return targets;
}

// setfacl computes the mask anew from every entry that it limits, which would give an entry that the mask held back
// what it held back. So each such entry first keeps only what it may do already. A name whose access list cannot be
// settled gets no grant.
bool settle(const std::string& name, Reach reach)
{
    if (!settleHeldBackRights(name))
        return false;
    if (reach != Reach::Tree)
        return true;
    // As setfacl -R walks the tree: the links in it are not followed.
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator{name, error};
         !error && entry != std::filesystem::recursive_directory_iterator{}; entry.increment(error)) {
        if (!entry->is_symlink(error) && !settleHeldBackRights(entry->path()))
            return false;
    }
    return !error;
}

// A file or a group may well be missing on this host, so the outcome of each group's change does not count.
void runSetfacl(Change change, const std::vector<Arguments>& changes, const std::string& path,
                Reach reach = Reach::Itself)
{
    Targets targets = targetsOf(change, path, reach);
    if (change == Change::Grant) {
        std::erase_if(targets.names, [reach](const std::string& name) { return !settle(name, reach); });
    }
    if (targets.names.empty())
        return;
    for (const Arguments& options : changes) {
        Arguments command{"setfacl"};
        if (reach == Reach::Tree)
            command.emplace_back("-R");
        command.insert(command.end(), options.begin(), options.end());
        command.insert(command.end(), targets.names.begin(), targets.names.end());
        runProgram(command, Output::Discard, Output::Discard);
    }
}

Arguments grantOptions(const char* group, const char* rights)
{
    return {"-m", formatText("g:%s:%s", group, rights)};
}

// Where hard links are unprotected, a file in config/ may be any file of the host that a member gave a name there,
// whose access list is its own: only the groups' entries are taken, and the mask stays as it is, since computing it
// anew could give an entry that it held back what it held back. Elsewhere every extended entry goes, as before.
std::vector<Arguments> revokeOptions(Reach reach)
{
    if (reach != Reach::Children || hardLinksProtected())
        return {{"-b"}};
    std::vector<Arguments> changes;
    for (const Group& group : kGroups)
        changes.push_back({"-n", "-x", formatText("g:%s", group.name)});
    return changes;
}

// Takes from root's own directory or file, found at its name, what its mode gives everyone else: an older install, or
// touch(1), left misc/ and the lock files open to every account. The caller opens neither through a link nor a file
// with a second name, which may be any file of the host.
void closeToOthers(const Descriptor& found)
{
    struct stat status {};
    if (found && ::fstat(found.get(), &status) == 0 && isRootsOwn(status))
        ::fchmod(found.get(), status.st_mode & (S_IRWXU | S_IRWXG));
}

void grant(const InstalledFile& file)
{
    const std::string path = installedPath(file.name);
    std::error_code ignored;
    // misc/ and the lock files are made as the locks make them, so that only root and the groups' entries open them:
    // whoever can open a lock file can hold its lock.
    if (file.whenMissing == WhenMissing::MakeDirectory) {
        std::filesystem::create_directories(std::filesystem::path{path}.parent_path(), ignored);
        ::mkdir(path.c_str(), kLockDirectoryMode);
        closeToOthers(Descriptor::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
    } else if (file.whenMissing == WhenMissing::MakeFile) {
        // A lock file that is missing behind root's link is made where the link points, as the locks would make it.
        // It is only made, never written, so one with a second name is left as it is.
        openOrCreateFile(path, O_RDONLY, kLockFileMode);
        closeToOthers(openRegularFileAtName(path, O_RDONLY));
    }

    std::vector<Arguments> changes;
    for (const Group& group : kGroups)
        changes.push_back(grantOptions(group.name, file.rightsOf(group)));
    runSetfacl(Change::Grant, changes, path, file.reach);
}

} // namespace
} // namespace rized

using namespace rized;

RM_STATUS AddGroupPrivileges()
{
    return guarded([] {
        if (!hasManagementGroup())
            return RM_STATUS_ERROR_NO_USER_GROUP;
        const bool hasJre = fileExists(installedPath("jre"));
        for (const InstalledFile& file : kGranted) {
            if (hasJre || !file.needsJre)
                grant(file);
        }
        for (const Group& group : kGroups) {
            for (const char* path : kConfigurationFiles)
                runSetfacl(Change::Grant, {grantOptions(group.name, configurationRights(group))}, path);
        }
        return RM_STATUS_OK;
    });
}

RM_STATUS RemoveGroupPrivileges()
{
    return guarded([] {
        if (!hasManagementGroup())
            return RM_STATUS_ERROR_NO_USER_GROUP;
        for (const InstalledFile& file : kRevoked)
            runSetfacl(Change::Revoke, revokeOptions(file.reach), installedPath(file.name), file.reach);
        for (const char* path : kConfigurationFiles)
            runSetfacl(Change::Revoke, {{"-b"}}, path);
        return RM_STATUS_OK;
    });
}
