// Reading and changing the simulated tree, making its actions refuse, and stopping and starting its daemon.
#include "support/tree.h"

#include "core/daemons.h"
#include "core/encoding.h"
#include "model/tree/actions.h"
#include "model/tree/controllers.h"

#include <filesystem>

namespace rized::test {
namespace {

using sim::Json;
using sim::tree::Node;

Node nodeAt(const std::string& path)
{
    if (const auto node = Node::at(path))
        return *node;
    throw std::runtime_error{"the tree has no " + path};
}

void fillParent(const std::filesystem::path& path, const Json& value)
{
    fillTree(path.parent_path(), {{path.filename().string(), value}});
}

} // namespace

bool treeHas(const std::string& path)
{
    const sim::StateLock lock;
    return Node::at(path).has_value();
}

QunaTag treeTag(const std::string& path)
{
    const sim::StateLock lock;
    return nodeAt(path).tag;
}

std::string treeValue(const std::string& path)
{
    const sim::StateLock lock;
    const Node property = nodeAt(path);
    return property.group.get(property.name);
}

HBA_NAME functionName(const std::string& path)
{
    const sim::StateLock lock;
    const sim::tree::Group group = nodeAt(path).group;
    const std::string holder = group.baseName() == "NICPhysicalHBA"
                                   ? path
                                   : group.enclosing("iSCSIPhysicalHBA").path() + "/Network/NICConfiguration";
    HBA_NAME name{};
    sim::putBytes(name.bytes, 0, sim::fromHex(treeValue(holder + "/PermanentMACAddress")));
    if (group.baseName() == "LogicalHBA")
        name.bytes[6] = static_cast<uint8_t>(std::stoi(group.name().substr(group.baseName().size())));
    return name;
}

void setTreeValue(const std::string& path, const std::string& value)
{
    fillParent(path, value);
}

void fillTree(const std::string& group, const Json& content)
{
    const sim::StateLock lock;
    nodeAt(group).group.fill(content);
}

void removeTreeNode(const std::string& path)
{
    treeTag(path);
    fillParent(path, false);
}

std::string addTreeInstance(const std::string& parent, const std::string& baseName, const Json& content, unsigned count)
{
    const sim::StateLock lock;
    std::string path;
    for (unsigned added = 0; added < count; ++added)
        path = nodeAt(parent).group.add(baseName, content).path();
    return path;
}

void answerAction(const std::string& name, int32_t status, int32_t code, const std::string& text, unsigned times)
{
    sim::failCalls({"QUNA_do_action", {{"name", name}}},
                   {.status = status, .times = times, .reply = {{"code", code}, {"text", text}}});
}

void refuseAction(const std::string& name, int32_t code, unsigned times)
{
    answerAction(name, sim::tree::kRefused, code, "scripted", times);
}

void refuseWrite(const std::string& property, int32_t code)
{
    sim::failCalls({"QUNA_set_property_val", {{"name", property}}}, {.reply = {{"code", code}}});
}

void refuseRead(const std::string& property, int32_t code)
{
    sim::failCalls({"QUNA_get_property_val", {{"name", property}}}, {.reply = {{"code", code}}});
}

std::vector<std::string> treeChanges()
{
    std::vector<std::string> changes;
    for (const Json& call : sim::journal({"QUNA_*"})) {
        if (call.contains("value")) {
            changes.push_back(call.value("name", "") + "=" + call.value("value", ""));
        } else if (call.contains("arguments")) {
            std::string list;
            for (const Json& argument : call.at("arguments"))
                list += "," + (argument.is_null() ? "-" : argument.get<std::string>());
            changes.push_back(call.value("name", "") + "(" + list.erase(0, 1) + ")");
        }
    }
    return changes;
}

void stopTreeDaemon()
{
    sim::stopDaemon(sim::tree::kDaemon);
}

void startTreeDaemon()
{
    sim::startDaemon(sim::tree::kDaemon);
}

} // namespace rized::test
