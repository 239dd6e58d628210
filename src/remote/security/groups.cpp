// Finding a user's management group in the system's user and group database.
#include "remote/security/groups.h"

#include "base/text.h"
#include "frame/log.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>

namespace rized {
namespace {

constexpr size_t kMaxOwnGroups = 64;
constexpr gid_t kFirstDomainGroupId = 500;

// A record of the database with the memory that its texts lie in.
template <typename Record>
class Lookup {
public:
    // `find` is getpwnam_r or one of its kin.
    template <typename Key>
    Lookup(int (*find)(Key, Record*, char*, size_t, Record**), Key key)
    {
        // ERANGE means that the texts did not fit, so the room goes from 1024 to 2048, 4096 and
        // on. Any other error ends the loop with found_ still null, which looks the same as a
        // record that does not exist.
        while (find(key, &record_, texts_.data(), texts_.size(), &found_) == ERANGE)
            texts_.resize(2 * texts_.size());
    }
    // The record's pointers lead into texts_, and found_ leads to record_, so a copy would still
    // point into the object it was made from.
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    explicit operator bool() const { return found_ != nullptr; }
    // Use this only after the lookup has tested true; otherwise the record's pointers may be null.
    const Record* operator->() const { return &record_; }

private:
    /// Room for the record's texts at first; it doubles for as long as the lookup asks for more.
    static constexpr size_t kFirstRoom = 1024;

    std::vector<char> texts_ = std::vector<char>(kFirstRoom);
    Record record_{};
    Record* found_ = nullptr;
};

std::optional<uint32_t> numberOfGroup(const char* name)
{
    for (const ManagementGroup& candidate : kManagementGroups) {
        trace(Log::Security, "group name = (%s)\nQVM group name = (%s)\n", name, candidate.name);
        if (equalsIgnoringCase(name, candidate.name))
            return candidate.number;
    }
    return std::nullopt;
}

// The user's groups are tried in the order that getgrouplist gives them, so with several
// management groups the first in that order decides, not the first in kManagementGroups.
std::optional<uint32_t> getUsersGroups(const char* userName)
{
    const Lookup<passwd> user{::getpwnam_r, userName};
    if (!user) {
        trace(Log::Security, "\ngetUserGroup: ERROR: getting the uid for this user.\n");
        return std::nullopt;
    }
    std::array<gid_t, kMaxOwnGroups> ids{};
    int count = ids.size();
    // This fails when the user has more than 64 groups. The user then counts as not found here,
    // and getUserGroup goes on to the member lists.
    if (::getgrouplist(userName, user->pw_gid, ids.data(), &count) < 0) {
        trace(Log::Security, "\ngetgrouplist() returned -1; ngroups = %d\n", count);
        return std::nullopt;
    }

    // On success count holds how many ids were filled in; the rest of the array is only zeros,
    // which would read as group 0.
    for (const gid_t id : std::span{ids}.first(static_cast<size_t>(count))) {
        const Lookup<group> own{::getgrgid_r, id};
        if (const auto number = own ? numberOfGroup(own->gr_name) : std::nullopt)
            return number;
    }
    return std::nullopt;
}

// A directory service may spell one account in several ways, but local accounts can differ in case alone.
bool isSameAccount(const char* member, const char* userName)
{
    if (std::string_view{member} == userName)
        return true;
    if (!equalsIgnoringCase(member, userName))
        return false;
    // Names that differ only in case are one account if both resolve to the same uid: "Bob" with
    // 1001 and "bob" with 1002 stay apart. If either cannot be found, they do not match.
    const Lookup<passwd> listed{::getpwnam_r, member};
    const Lookup<passwd> user{::getpwnam_r, userName};
    return listed && user && listed->pw_uid == user->pw_uid;
}

// The entry must have been found, since its member list is read at once. That list usually omits
// users who have the group only as their primary one; getUsersGroups finds those through pw_gid.
bool hasMember(const Lookup<group>& entry, const char* userName)
{
    for (char** member = entry->gr_mem; *member != nullptr; ++member) {
        if (isSameAccount(*member, userName))
            return true;
    }
    return false;
}

// Here the order of kManagementGroups decides: the first group that lists the user wins, and a
// group that this host lacks is passed over.
std::optional<uint32_t> getGroupsUsers(const char* userName)
{
    for (const ManagementGroup& candidate : kManagementGroups) {
        const Lookup<group> entry{::getgrnam_r, candidate.name};
        if (!entry) {
            trace(Log::Security,
                  "\ngetUserGroup: ERROR: QVM group not configured/found in the domain; group name is:size=%s",
                  candidate.name);
        } else if (hasMember(entry, userName)) {
            if (candidate.number <= RM_GROUP_USER && entry->gr_gid < kFirstDomainGroupId) {
                trace(Log::Security,
                      "\ngetUserGroup: ERROR: local machine group used for domain group privileges.\nsize=%s",
                      candidate.name);
            }
            return candidate.number;
        }
    }
    trace(Log::Security, "\ngetUserGroup: ERROR: user not a member of any QVM group; user = user=%s",
          printableText(userName).c_str());
    return std::nullopt;
}

} // namespace

// The search through the user's own groups comes first, and the member lists are read only when it
// yields nothing. They can still match a name that has no passwd record, if it is spelled exactly
// as listed. A 0 in the trace stands for no group.
std::optional<uint32_t> getUserGroup(const std::string& userName)
{
    std::optional<uint32_t> number = getUsersGroups(userName.c_str());
    if (!number)
        number = getGroupsUsers(userName.c_str());
    trace(Log::Security, " getUserGroup: value of group type = %u.\n", number.value_or(0));
    return number;
}

} // namespace rized
