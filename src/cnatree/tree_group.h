// A group of the management tree, whose children are addressed by name.
#pragma once

#include "cnatree/core.h"

#include <initializer_list>

namespace rized {

/// An action that was looked up, or the failure of that lookup.
class TreeAction {
public:
    explicit operator bool() const { return status_ == RM_STATUS_OK; }
    [[nodiscard]] RM_STATUS status() const { return status_; }

    RM_STATUS run(const ActionParameters& parameters = {}) const;
    RM_STATUS run(const ActionParameters& parameters, ActionOutcome& outcome) const;
    /// Through MAL_do_action_with_status.
    RM_STATUS runWithStatus(const ActionParameters& parameters, ActionOutcome& outcome) const;

    /// The status that a failure with this last-status code gives.
    struct Refusal {
        int32_t code;
        RM_STATUS status;
    };
    using Refusals = std::initializer_list<Refusal>;

    /// Runs the action and translates a failure by its last-status code; a code not listed gives `otherwise`.
    RM_STATUS run(const ActionParameters& parameters, Refusals refusals,
                  RM_STATUS otherwise = RM_STATUS_ERROR_MAL) const;

private:
    friend class TreeGroup;
    TreeAction() = default;

    QunaTag parent_ = kRootTag;
    QunaTag tag_ = kRootTag;
    RM_STATUS status_ = RM_STATUS_OK;
};

/// A group, or the failure of the lookup that should have found it. Every operation on a group that was not found
/// returns that failure and calls nothing, so a path needs one check, at its end:
///
///     return TreeGroup{port}.group("Network").group("TCPIPConfiguration").action("Ping").run({address});
class TreeGroup {
public:
    explicit TreeGroup(QunaTag tag) : tag_{tag} {}

    explicit operator bool() const { return status_ == RM_STATUS_OK; }
    [[nodiscard]] RM_STATUS status() const { return status_; }
    [[nodiscard]] QunaTag tag() const { return tag_; }

    [[nodiscard]] TreeGroup group(std::string_view name) const;
    /// One instance of a repeated group, such as "Target" 3.
    [[nodiscard]] TreeGroup group(std::string_view baseName, uint32_t instance) const;
    [[nodiscard]] TreeAction action(std::string_view name) const;

    RM_STATUS findProperty(std::string_view name, QunaTag& property) const;
    /// Reads at most `size` - 1 characters. `value` is untouched on a failure.
    RM_STATUS read(std::string_view property, std::string& value, size_t size = QUNA_TEXT_SIZE) const;
    RM_STATUS write(std::string_view property, std::string_view value) const;

    RM_STATUS instanceNumbers(std::string_view baseName, std::vector<uint32_t>& numbers) const;
    /// The tags of all instances of a repeated group, in the library's order; none after a failure.
    RM_STATUS instanceTags(std::string_view baseName, std::vector<QunaTag>& tags) const;

private:
    QunaTag tag_;
    RM_STATUS status_ = RM_STATUS_OK;
};

/// The instance number of the group `tag` among the instances of `baseName`; "Parameter Value Invalid" if it is none.
RM_STATUS MAL_TagToInstance(const TreeGroup& parent, std::string_view baseName, QunaTag tag, uint32_t& instance);

/// Runs one of the parent's actions that take the instance number of a child group, such as its deletion.
RM_STATUS runOnInstance(const TreeGroup& parent, std::string_view action, std::string_view baseName, QunaTag tag,
                        TreeAction::Refusals refusals = {});

/// Runs an action that answers with hexadecimal numbers in its last-status text.
RM_STATUS runDump(const TreeAction& action, const ActionParameters& parameters, std::vector<uint32_t>& numbers);

/// Reads one entry for each tag with `read(tag, entry)`, up to the first failure.
template <typename Entry, typename Read>
RM_STATUS readEach(const std::vector<QunaTag>& tags, std::vector<Entry>& entries, Read read)
{
    entries.clear();
    for (const QunaTag tag : tags) {
        if (const RM_STATUS status = read(tag, entries.emplace_back()); status != RM_STATUS_OK)
            return status;
    }
    return RM_STATUS_OK;
}

/// The same for all instances of a repeated group.
template <typename Entry, typename Read>
RM_STATUS readInstances(const TreeGroup& parent, std::string_view baseName, std::vector<Entry>& entries, Read read)
{
    entries.clear();
    std::vector<QunaTag> tags;
    const RM_STATUS status = parent.instanceTags(baseName, tags);
    return status != RM_STATUS_OK ? status : readEach(tags, entries, read);
}

} // namespace rized
