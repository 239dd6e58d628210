// The access entries that let the members of the management groups run the tools without being root.
#include "base/access_list.h"
#include "base/descriptor.h"
#include "base/file.h"
#include "base/file_door.h"
#include "base/ownership.h"
#include "base/process.h"
#include "base/text.h"
#include "frame/guarded.h"
#include "frame/host_config.h"
#include "frame/lock_file.h"
#include "frame/log.h"

#include <rized/security.h>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <grp.h>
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

constexpr mode_t kInstallDirectoryMode = 0777; // less the umask, as for any directory that a program makes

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

constexpr uint16_t kRead = 4;
constexpr uint16_t kWrite = 2;
constexpr uint16_t kExecute = 1;

uint16_t rightsFrom(std::string_view letters)
{
    uint16_t rights = 0;
    for (const char letter : letters)
        rights |= letter == 'r' ? kRead : letter == 'w' ? kWrite : letter == 'x' ? kExecute : 0;
    return rights;
}

// The entries that a grant gives a file: each group's id and rights. A group that this host lacks gets none.
struct GroupEntry {
    gid_t group;
    uint16_t rights;
};
using GroupEntries = std::vector<GroupEntry>;

std::optional<gid_t> groupId(const char* name)
{
    std::array<char, 4096> room{};
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrnam_r(name, &entry, room.data(), room.size(), &found) != 0 || found == nullptr)
        return std::nullopt;
    return found->gr_gid;
}

template <typename RightsOf>
GroupEntries entriesOf(RightsOf rightsOf)
{
    GroupEntries entries;
    for (const Group& group : kGroups) {
        if (const std::optional<gid_t> id = groupId(group.name))
            entries.push_back({*id, rightsFrom(rightsOf(group))});
    }
    return entries;
}

bool isMasked(AccessTag tag)
{
    return tag == AccessTag::User || tag == AccessTag::OwningGroup || tag == AccessTag::Group;
}

bool isNamed(AccessTag tag)
{
    return tag == AccessTag::User || tag == AccessTag::Group;
}

// The file's access list, or the three entries of its mode where it has none.
std::optional<std::vector<AccessEntry>> listOf(const Descriptor& file)
{
    struct stat facts {};
    std::optional<std::vector<AccessEntry>> entries = accessListOf(file);
    if (!entries || !entries->empty() || ::fstat(file.get(), &facts) != 0)
        return entries;
    const auto bits = [&](unsigned shift) { return static_cast<uint16_t>((facts.st_mode >> shift) & 7U); };
    return std::vector<AccessEntry>{
        {AccessTag::Owner, bits(6), 0}, {AccessTag::OwningGroup, bits(3), 0}, {AccessTag::Others, bits(0), 0}};
}

// In the kernel's order: by tag, and the named ones by id.
bool setInOrder(const Descriptor& file, std::vector<AccessEntry> entries)
{
    std::ranges::sort(entries, [](const AccessEntry& left, const AccessEntry& right) {
        return std::pair{static_cast<uint16_t>(left.tag), left.id} <
               std::pair{static_cast<uint16_t>(right.tag), right.id};
    });
    return setAccessList(file, entries);
}

// As setfacl -m gives them: each group's entry is set, and the mask becomes what the entries that it limits may do.
// An entry that the mask held back first keeps only what it may do already, so that the new mask gives it nothing
// that the old one held back. Set on the open file itself.
bool giveEntries(const Descriptor& file, const GroupEntries& given)
{
    std::optional<std::vector<AccessEntry>> entries = listOf(file);
    if (!entries)
        return false;
    const auto mask = std::ranges::find(*entries, AccessTag::Mask, &AccessEntry::tag);
    if (mask != entries->end()) {
        const uint16_t limit = mask->rights;
        for (AccessEntry& entry : *entries) {
            if (isMasked(entry.tag))
                entry.rights &= limit;
        }
    }
    for (const GroupEntry& group : given) {
        const auto standing = std::ranges::find_if(*entries, [&](const AccessEntry& entry) {
            return entry.tag == AccessTag::Group && entry.id == group.group;
        });
        if (standing != entries->end())
            standing->rights = group.rights;
        else
            entries->push_back({AccessTag::Group, group.rights, group.group});
    }
    std::erase_if(*entries, [](const AccessEntry& entry) { return entry.tag == AccessTag::Mask; });
    uint16_t limit = 0;
    for (const AccessEntry& entry : *entries) {
        if (isMasked(entry.tag))
            limit |= entry.rights;
    }
    entries->push_back({AccessTag::Mask, limit, 0});
    return setInOrder(file, std::move(*entries));
}

// Only the entries that the grant gives, and only where no one who had one may then do more than it let them: a
// member whose group loses its entry is judged as one of the others. Every other entry, the mask among them, stays,
// so a list that a file kept from elsewhere (a deny entry above all) is never widened. Where no named entry is left,
// the list goes, and the owning group keeps no more than the mask let it do.
bool takeEntries(const Descriptor& file, const GroupEntries& granted)
{
    std::optional<std::vector<AccessEntry>> entries = accessListOf(file);
    if (!entries || entries->empty())
        return entries.has_value();
    const auto others = std::ranges::find(*entries, AccessTag::Others, &AccessEntry::tag);
    const uint16_t othersRights = others != entries->end() ? others->rights : 0;
    const size_t before = entries->size();
    std::erase_if(*entries, [&](const AccessEntry& entry) {
        return entry.tag == AccessTag::Group && (othersRights & ~entry.rights) == 0 &&
               std::ranges::any_of(granted, [&](const GroupEntry& group) {
                   return group.group == entry.id && group.rights == entry.rights;
               });
    });
    if (entries->size() == before)
        return true;
    if (std::ranges::none_of(*entries, [](const AccessEntry& entry) { return isNamed(entry.tag); })) {
        const auto mask = std::ranges::find(*entries, AccessTag::Mask, &AccessEntry::tag);
        if (mask != entries->end()) {
            const uint16_t limit = mask->rights;
            entries->erase(mask);
            for (AccessEntry& entry : *entries) {
                if (entry.tag == AccessTag::OwningGroup)
                    entry.rights &= limit;
            }
        }
    }
    return setInOrder(file, std::move(*entries));
}

// Whether the groups are given entries, or have theirs taken away.
enum class Change { Grant, Revoke };

// What takes away the entries that a purpose gives.
Purpose takenBy(Purpose given)
{
    return given == Purpose::GiveEntriesAtName ? Purpose::TakeEntriesAtName : Purpose::TakeEntries;
}

// Each file that is changed goes through the door: only what it gives, and never a name again. A file or a group may
// well be missing on this host, so the outcome of each change does not count. Says whether what was changed is a
// directory. A member chooses the names in config/, so the log shows them as printable text.
bool change(Change change, Purpose purpose, const std::string& path, const GroupEntries& entries)
{
    const DoorFile door = openThroughDoor(change == Change::Grant ? purpose : takenBy(purpose), path);
    if (!door) {
        if (errno != ENOENT)
            trace(Log::Security, "\nSetFilePrivileges: %s left as it is: %s\n", printableText(path).c_str(),
                  door.refusal);
        return false;
    }
    struct stat facts {};
    if (::fstat(door.file.get(), &facts) != 0)
        return false;
    // An older install, or touch(1), left the lock files open to every account: whoever can open one can hold its
    // lock.
    if (change == Change::Grant && purpose == Purpose::GiveEntriesToLockFile)
        ::fchmod(door.file.get(), facts.st_mode & (S_IRWXU | S_IRWXG));
    if (!(change == Change::Grant ? giveEntries(door.file, entries) : takeEntries(door.file, entries)))
        trace(Log::Security, "\nSetFilePrivileges: access list of %s unchanged\n", printableText(path).c_str());
    return S_ISDIR(facts.st_mode);
}

// Whether a link stands at the name itself, whoever made it.
bool isLink(const std::string& path)
{
    struct stat facts {};
    return ::lstat(path.c_str(), &facts) == 0 && S_ISLNK(facts.st_mode);
}

// The names in a directory, each with its path. Hidden names are left, as a shell's "*" leaves them, where asked.
std::vector<std::string> pathsIn(const std::string& directory, bool hidden)
{
    std::vector<std::string> paths;
    for (const DoorEntry& entry : listThroughDoor(directory).entries.value_or(std::vector<DoorEntry>{})) {
        if (hidden || !entry.name.starts_with('.'))
            paths.push_back(std::string{directory}.append("/").append(entry.name));
    }
    return paths;
}

// As setfacl -R walks a tree: the links in it are not followed, nor changed.
void changeTree(Change how, const std::string& path, const GroupEntries& entries, int depth = 0)
{
    constexpr int kDeepest = 64;
    if (depth > 0 && isLink(path))
        return;
    if (change(how, Purpose::GiveEntries, path, entries) && depth < kDeepest) {
        for (const std::string& below : pathsIn(path, true))
            changeTree(how, below, entries, depth + 1);
    }
}

void changeAll(Change how, const InstalledFile& file, const std::string& path, const GroupEntries& entries)
{
    const Purpose purpose =
        file.whenMissing == WhenMissing::MakeFile ? Purpose::GiveEntriesToLockFile : Purpose::GiveEntries;
    switch (file.reach) {
    case Reach::Itself:
        change(how, purpose, path, entries);
        break;
    case Reach::Tree:
        changeTree(how, path, entries);
        break;
    case Reach::Children:
        // A member may move any of root's links among the groups' folders into the directory, where it would still
        // lead to root's file outside them: only what stands at each name itself is changed.
        for (const std::string& child : pathsIn(path, false))
            change(how, Purpose::GiveEntriesAtName, child, entries);
        break;
    }
}

// Takes from root's own misc/, found at its name, what its mode gives its group and everyone else: an older install
// left it open, and whoever can open a lock file can hold its lock. Only the groups' entries open it then.
void closeLockDirectory(const std::string& path)
{
    // A directory that root's link leads to elsewhere is not the library's own.
    if (isLink(path))
        return;
    const DoorFile door = openThroughDoor(Purpose::GiveEntries, path);
    struct stat status {};
    if (door && ::fstat(door.file.get(), &status) == 0 && S_ISDIR(status.st_mode) && isRootsOwn(status))
        ::fchmod(door.file.get(), status.st_mode & S_IRWXU);
}

void grant(const InstalledFile& file)
{
    const std::string path = installedPath(file.name);
    // misc/ is made as the locks make it, with the directories above it that are missing; a lock file that is missing,
    // or anything else at its name, is replaced by a new one of root's when its entries are given.
    if (file.whenMissing == WhenMissing::MakeDirectory) {
        for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
            ::mkdir(path.substr(0, slash).c_str(), kInstallDirectoryMode);
        ::mkdir(path.c_str(), kLockDirectoryMode);
        closeLockDirectory(path);
    }
    changeAll(Change::Grant, file, path, entriesOf([&](const Group& group) { return file.rightsOf(group); }));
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
        const GroupEntries entries = entriesOf(configurationRights);
        for (const char* path : kConfigurationFiles)
            change(Change::Grant, Purpose::GiveEntries, path, entries);
        return RM_STATUS_OK;
    });
}

RM_STATUS RemoveGroupPrivileges()
{
    return guarded([] {
        if (!hasManagementGroup())
            return RM_STATUS_ERROR_NO_USER_GROUP;
        // What each grant gave: where it gave the file no entries, none is taken.
        for (const InstalledFile& revoked : kRevoked) {
            for (const InstalledFile& granted : kGranted) {
                if (std::string_view{granted.name} == revoked.name && granted.reach == revoked.reach)
                    changeAll(Change::Revoke, granted, installedPath(granted.name),
                              entriesOf([&](const Group& group) { return granted.rightsOf(group); }));
            }
        }
        const GroupEntries entries = entriesOf(configurationRights);
        for (const char* path : kConfigurationFiles)
            change(Change::Revoke, Purpose::TakeEntries, path, entries);
        return RM_STATUS_OK;
    });
}
