// The document holds a list of groups. Each has its subgroups by name and a list of members: properties, which have a
// value, and actions. What is removed leaves a null, so that a tag can be made of the two positions.
#include "model/tree/group.h"

#include "core/host_file.h"

#include <filesystem>

namespace sim::tree {
namespace {

constexpr uint32_t kTagsPerGroup = 256;

// Some properties are written under another spelling than they are read.
std::string_view usualSpelling(std::string_view name)
{
    return name == "MacAddress" ? "MACAddress" : name == "ProfileID" ? "ProfileId" : name;
}

const std::string& nameIn(const Json& record)
{
    return record.at("name").get_ref<const std::string&>();
}

std::optional<uint32_t> positionOf(const Json& group, std::string_view name)
{
    for (uint32_t position = 0; const Json& member : group.at("members")) {
        if (!member.is_null() && nameIn(member) == usualSpelling(name))
            return position;
        ++position;
    }
    return std::nullopt;
}

Json emptyGroup(const std::string& name, uint32_t parent)
{
    return {{"name", name}, {"parent", parent}, {"groups", Json::object()}, {"members", Json::array()}};
}

void eraseGroup(uint32_t index)
{
    const Json erased = std::exchange(editDocument("tree")["groups"][index], nullptr);
    for (const uint32_t subgroup : erased.at("groups"))
        eraseGroup(subgroup);
}

} // namespace

const Json& Group::record() const
{
    return document("tree").at("groups").at(index_);
}

Json& Group::edit() const
{
    return editDocument("tree").at("groups").at(index_);
}

uint32_t Group::tag() const
{
    return index_ * kTagsPerGroup;
}

std::string Group::name() const
{
    return nameIn(record());
}

std::string Group::baseName() const
{
    const std::string whole = name();
    return whole.substr(0, whole.find_last_not_of("0123456789") + 1);
}

std::string Group::path() const
{
    return *this == root() ? "" : parent().path() + "/" + name();
}

Group Group::parent() const
{
    return Group{record().at("parent").get<uint32_t>()};
}

Group Group::enclosing(std::string_view base) const
{
    return *this == root() || baseName() == base ? *this : parent().enclosing(base);
}

std::optional<Node> Group::child(std::string_view name) const
{
    const Json& groups = record().at("groups");
    if (const auto subgroup = groups.find(name); subgroup != groups.end())
        return Node::withTag(Group{subgroup->get<uint32_t>()}.tag());
    const auto position = positionOf(record(), name);
    return position ? Node::withTag(tag() + 1 + *position) : std::nullopt;
}

std::vector<Node> Group::children() const
{
    std::vector<Node> nodes;
    for (uint32_t position = 0; position < record().at("members").size(); ++position) {
        if (auto member = Node::withTag(tag() + 1 + position))
            nodes.push_back(*member);
    }
    for (const uint32_t subgroup : record().at("groups"))
        nodes.push_back(Node::withTag(Group{subgroup}.tag()).value());
    return nodes;
}

Group Group::operator/(const std::string& name) const
{
    if (!record().at("groups").contains(name)) {
        Json& groups = editDocument("tree")["groups"];
        edit()["groups"][name] = groups.size();
        groups.push_back(emptyGroup(name, index_));
    }
    return Group{record().at("groups").at(name).get<uint32_t>()};
}

std::map<uint32_t, Group> Group::instances(std::string_view base) const
{
    std::map<uint32_t, Group> found;
    for (const auto& subgroup : record().at("groups").items()) {
        const std::string& name = subgroup.key();
        if (name.size() > base.size() && name.starts_with(base) &&
            name.find_first_not_of("0123456789", base.size()) == std::string::npos)
            found.emplace(std::stoul(name.substr(base.size())), Group{subgroup.value().get<uint32_t>()});
    }
    return found;
}

std::string Group::get(std::string_view property) const
{
    const auto position = positionOf(record(), property);
    return position ? record().at("members").at(*position).value("value", "") : "";
}

uint64_t Group::number(std::string_view property) const
{
    const std::string text = get(property);
    return std::strtoull(text.c_str(), nullptr, text.starts_with("0x") ? 16 : 10);
}

void Group::set(const std::string& property, const std::string& value) const
{
    if (const auto position = positionOf(record(), property))
        edit()["members"][*position]["value"] = value;
    else
        edit()["members"].push_back({{"name", property}, {"value", value}});
}

void Group::fill(const Json& content) const
{
    if (content.contains("like"))
        fill(shape(content.at("like")));

    for (const auto& item : content.items()) {
        const Json& value = item.value();
        if (item.key() == "actions") {
            for (const Json& action : value)
                edit()["members"].push_back({{"name", action}});
        } else if (value.is_object()) {
            (*this / item.key()).fill(value);
        } else if (value == false) {
            remove(item.key());
        } else if (item.key() != "like") {
            set(item.key(), value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
}

Group Group::add(const std::string& base, const Json& content) const
{
    uint32_t number = 0;
    while (record().at("groups").contains(base + std::to_string(number)))
        ++number;
    const Group added = *this / (base + std::to_string(number));
    added.fill(shape(base));
    added.fill(content);
    return added;
}

void Group::remove(std::string_view name) const
{
    if (const auto position = positionOf(record(), name)) {
        edit()["members"][*position] = nullptr;
    } else if (const auto subgroup = child(name)) {
        eraseGroup(subgroup->group.index_);
        edit()["groups"].erase(subgroup->name);
    }
}

std::optional<Node> Node::withTag(uint32_t tag)
{
    const Group group{tag / kTagsPerGroup};
    const auto groups = document("tree").find("groups");
    if (groups == document("tree").end() || group.index_ >= groups->size() || group.record().is_null())
        return std::nullopt;
    if (tag == group.tag())
        return Node{tag, QUNA_NODE_GROUP, group.name(), group};

    const Json& members = group.record().at("members");
    const uint32_t position = tag - group.tag() - 1;
    if (position >= members.size() || members[position].is_null())
        return std::nullopt;
    const Json& member = members[position];
    return Node{tag, member.contains("value") ? QUNA_NODE_PROPERTY : QUNA_NODE_ACTION, nameIn(member), group};
}

std::optional<Node> Node::at(std::string_view path)
{
    std::optional<Node> node = withTag(0);
    for (const auto& name : std::filesystem::path{path}.relative_path())
        node = node && node->kind == QUNA_NODE_GROUP ? node->group.child(name.native()) : std::nullopt;
    return node;
}

std::string Node::path() const
{
    return kind == QUNA_NODE_GROUP ? group.path() : group.path() + "/" + name;
}

void plant()
{
    editDocument("shapes") = readDataFile("model/tree/shapes.json");
    editDocument("tree")["groups"] = Json::array({emptyGroup("", 0)});
    Group::root().fill(shape("root"));
}

const Json& shape(const std::string& name)
{
    static const Json& none = *new Json(Json::value_t::object);
    return document("shapes").contains(name) ? document("shapes").at(name) : none;
}

} // namespace sim::tree
