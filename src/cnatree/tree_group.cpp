// Finding groups, properties and actions by name, running actions, and turning an adapter's refusal into a status.
#include "cnatree/tree_group.h"

#include "base/text.h"
#include "cnatree/values.h"

#include <algorithm>

namespace rized {

RM_STATUS TreeAction::run(const ActionParameters& parameters) const
{
    return *this ? MAL_do_action(parent_, tag_, parameters) : status_;
}

RM_STATUS TreeAction::run(const ActionParameters& parameters, ActionOutcome& outcome) const
{
    return *this ? MAL_do_action(parent_, tag_, parameters, outcome) : status_;
}

RM_STATUS TreeAction::runWithStatus(const ActionParameters& parameters, ActionOutcome& outcome) const
{
    return *this ? MAL_do_action_with_status(parent_, tag_, parameters, outcome) : status_;
}

RM_STATUS TreeAction::run(const ActionParameters& parameters, Refusals refusals, RM_STATUS otherwise) const
{
    ActionOutcome outcome;
    const RM_STATUS status = run(parameters, outcome);
    if (status == RM_STATUS_OK || !outcome.ran)
        return status;
    const auto* refusal = std::ranges::find(refusals, outcome.last.code, &Refusal::code);
    return refusal != refusals.end() ? refusal->status : otherwise;
}

TreeGroup TreeGroup::group(std::string_view name) const
{
    TreeGroup child{kRootTag};
    child.status_ = *this ? MAL_get_node_tag(tag_, name, child.tag_, QUNA_NODE_GROUP) : status_;
    return child;
}

TreeGroup TreeGroup::group(std::string_view baseName, uint32_t instance) const
{
    return group(std::string{baseName} + treeDecimal(instance));
}

TreeAction TreeGroup::action(std::string_view name) const
{
    TreeAction child;
    child.parent_ = tag_;
    child.status_ = *this ? MAL_get_node_tag(tag_, name, child.tag_, QUNA_NODE_ACTION) : status_;
    return child;
}

RM_STATUS TreeGroup::findProperty(std::string_view name, QunaTag& property) const
{
    return *this ? MAL_get_node_tag(tag_, name, property, QUNA_NODE_PROPERTY) : status_;
}

RM_STATUS TreeGroup::read(std::string_view property, std::string& value, size_t size) const
{
    QunaTag found = 0;
    const RM_STATUS status = findProperty(property, found);
    return status != RM_STATUS_OK ? status : MAL_get_property_val(tag_, found, value, size);
}

RM_STATUS TreeGroup::write(std::string_view property, std::string_view value) const
{
    QunaTag found = 0;
    const RM_STATUS status = findProperty(property, found);
    return status != RM_STATUS_OK ? status : MAL_set_property_val(tag_, found, value);
}

RM_STATUS TreeGroup::instanceNumbers(std::string_view baseName, std::vector<uint32_t>& numbers) const
{
    numbers.clear();
    return *this ? MAL_get_valid_instances(tag_, baseName, numbers) : status_;
}

RM_STATUS TreeGroup::instanceTags(std::string_view baseName, std::vector<QunaTag>& tags) const
{
    tags.clear();
    std::vector<uint32_t> numbers;
    if (const RM_STATUS status = instanceNumbers(baseName, numbers); status != RM_STATUS_OK)
        return status;
    for (const uint32_t number : numbers) {
        const TreeGroup instance = group(baseName, number);
        if (!instance) {
            tags.clear();
            return instance.status();
        }
        tags.push_back(instance.tag());
    }
    return RM_STATUS_OK;
}

RM_STATUS MAL_TagToInstance(const TreeGroup& parent, std::string_view baseName, QunaTag tag, uint32_t& instance)
{
    std::vector<uint32_t> numbers;
    if (const RM_STATUS status = parent.instanceNumbers(baseName, numbers); status != RM_STATUS_OK)
        return status;
    for (const uint32_t number : numbers) {
        const TreeGroup candidate = parent.group(baseName, number);
        if (!candidate)
            return candidate.status();
        if (candidate.tag() == tag) {
            instance = number;
            return RM_STATUS_OK;
        }
    }
    return RM_STATUS_ERROR_PARAMETER_VALUE;
}

RM_STATUS runOnInstance(const TreeGroup& parent, std::string_view action, std::string_view baseName, QunaTag tag,
                        TreeAction::Refusals refusals)
{
    uint32_t instance = 0;
    const RM_STATUS status = MAL_TagToInstance(parent, baseName, tag, instance);
    return status != RM_STATUS_OK ? status : parent.action(action).run({treeDecimal(instance)}, refusals);
}

RM_STATUS runDump(const TreeAction& action, const ActionParameters& parameters, std::vector<uint32_t>& numbers)
{
    numbers.clear();
    ActionOutcome outcome;
    if (const RM_STATUS status = action.run(parameters, outcome); status != RM_STATUS_OK)
        return status;
    if (outcome.last.fetchStatus != QUNA_SUCCESS)
        return RM_STATUS_ERROR_MAL;

    for (const std::string_view word : splitWords(outcome.last.text)) {
        const std::optional<uint64_t> number = parseUnsigned(word, 16);
        if (!number)
            break;
        numbers.push_back(static_cast<uint32_t>(*number));
    }
    return RM_STATUS_OK;
}

} // namespace rized
