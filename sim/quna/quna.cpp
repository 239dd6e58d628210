// libquna2.so: the calls of the converged-adapter management library, over the simulated tree.
//
// The journal and the faults know a call on a node by its "path" and "name"; a write adds "value", and an action
// "arguments", in which an omitted one is null. A fault's reply may give the "code" and "text" of the last status.
#include "platform/quna.h"

#include "core/calls.h"
#include "core/daemons.h"
#include "core/encoding.h"
#include "model/tree/actions.h"
#include "model/tree/controllers.h"

#include <cstring>

using namespace sim;
using namespace sim::tree;

namespace {

// What the library keeps for its process. It is plain data, since calls still come while the process ends.
struct Client {
    int opened = 0;
    int32_t lastCode = QUNA_CODE_OK;
    char lastText[QUNA_STATUS_TEXT_SIZE] = {};
} client;

int32_t record(const Outcome& outcome)
{
    client.lastCode = outcome.code;
    putText(client.lastText, outcome.text);
    return outcome.status;
}

Outcome failure(Status status)
{
    return {status, kGeneralFailure, quna_error_strings[status]};
}

Outcome scripted(const Call& call)
{
    const Json reply = call.reply();
    return {call.status(kRefused), reply.value("code", kGeneralFailure), reply.value("text", "Failed on request")};
}

Json describe(int32_t tag, const char* childName = nullptr)
{
    const StateLock lock;
    const auto node = Node::withTag(static_cast<uint32_t>(tag));
    const std::string path = node ? node->path() : "?";
    if (childName != nullptr)
        return {{"path", path + "/" + childName}, {"name", childName}};
    return {{"path", path}, {"name", node ? node->name : ""}};
}

bool isOfKind(const Node& node, int32_t kind)
{
    return kind == QUNA_NODE_ANY || node.kind == kind;
}

// Runs `body` on the node if it can be reached and is of that kind. Only actions record a success as the last status.
template <typename Body>
int32_t onNode(const Call& call, int32_t tag, int32_t kind, Body body)
{
    if (call.failed())
        return record(scripted(call));
    if (client.opened == 0)
        return record(failure(kNotInitialised));
    if (!daemonRuns(kDaemon))
        return record(failure(kDaemonUnreachable));
    const auto node = Node::withTag(static_cast<uint32_t>(tag));
    if (!node || !isOfKind(*node, kind))
        return record(failure(node ? kWrongKind : kNoSuchNode));

    const Outcome outcome = body(*node);
    return outcome.status == kSuccess ? kSuccess : record(outcome);
}

template <typename Body>
int32_t onMember(const Call& call, int32_t parent, int32_t tag, QunaNodeKind kind, Body body)
{
    return onNode(call, tag, kind, [&](const Node& node) {
        return node.group.tag() == static_cast<uint32_t>(parent) ? body(node) : failure(kNoSuchNode);
    });
}

Outcome list(const std::vector<uint32_t>& found, uint32_t* room, uint32_t* count)
{
    *count = std::min(*count, static_cast<uint32_t>(found.size()));
    std::copy_n(found.begin(), *count, room);
    return {};
}

} // namespace

const char* const quna_error_strings[QUNA_ERROR_STRING_COUNT] = {
    "Success",
    "Not Initialized",
    "Daemon Unreachable",
    "No Such Node",
    "Wrong Node Type",
    "Read Only",
    "Buffer Too Small",
    "Refused",
    "Out Of Memory",
    "Timed Out",
    "Busy",
    "Not Supported",
    "Internal Error",
    "Last Error",
};

int32_t QUNA_init()
{
    const Call call{"QUNA_init"};
    if (call.failed())
        return record(scripted(call));
    if (!daemonRuns(kDaemon))
        return record(failure(kDaemonUnreachable));
    if (!Node::withTag(0))
        plant();
    ++client.opened;
    return kSuccess;
}

int32_t QUNA_exit()
{
    const Call call{"QUNA_exit"};
    if (call.failed())
        return record(scripted(call));
    if (client.opened == 0)
        return record(failure(kNotInitialised));
    --client.opened;
    return kSuccess;
}

int32_t QUNA_get_node_tag(int32_t parent, const char* name, uint32_t* tag, int32_t kind)
{
    const Call call{"QUNA_get_node_tag", describe(parent, name)};
    return onNode(call, parent, QUNA_NODE_GROUP, [&](const Node& node) {
        const auto child = node.group.child(name);
        if (!child || !isOfKind(*child, kind))
            return failure(kNoSuchNode);
        *tag = child->tag;
        return Outcome{};
    });
}

int32_t QUNA_get_node_name(int32_t tag, char* name, int32_t kind)
{
    const Call call{"QUNA_get_node_name", describe(tag)};
    return onNode(call, tag, kind, [&](const Node& node) {
        putText({name, QUNA_TEXT_SIZE}, node.name);
        return Outcome{};
    });
}

int32_t QUNA_get_child_tags(int32_t parent, uint32_t* tags, uint32_t* count, int32_t kind)
{
    const Call call{"QUNA_get_child_tags", describe(parent)};
    return onNode(call, parent, QUNA_NODE_GROUP, [&](const Node& node) {
        std::vector<uint32_t> found;
        for (const Node& child : node.group.children()) {
            if (isOfKind(child, kind))
                found.push_back(child.tag);
        }
        return list(found, tags, count);
    });
}

int32_t QUNA_get_valid_instances(int32_t parent, const char* baseName, uint32_t* numbers, uint32_t* count)
{
    const Call call{"QUNA_get_valid_instances", describe(parent, baseName)};
    return onNode(call, parent, QUNA_NODE_GROUP, [&](const Node& node) {
        std::vector<uint32_t> found;
        for (const auto& instance : node.group.instances(baseName))
            found.push_back(instance.first);
        return list(found, numbers, count);
    });
}

int32_t QUNA_get_property_val(int32_t parent, int32_t property, char* value, int32_t size)
{
    const Call call{"QUNA_get_property_val", describe(property)};
    return onMember(call, parent, property, QUNA_NODE_PROPERTY, [&](const Node& node) {
        if (size < 1)
            return failure(kBufferTooSmall);
        putText({value, static_cast<size_t>(size)}, node.group.get(node.name));
        return Outcome{};
    });
}

int32_t QUNA_set_property_val(int32_t parent, int32_t property, const char* value, int32_t length)
{
    const std::string text{value, static_cast<size_t>(length)};
    Json details = describe(property);
    details["value"] = text;
    const Call call{"QUNA_set_property_val", details};
    return onMember(call, parent, property, QUNA_NODE_PROPERTY,
                    [&](const Node& node) { return writeProperty(node, text); });
}

int32_t QUNA_refresh_group(int32_t group)
{
    const Call call{"QUNA_refresh_group", describe(group)};
    return onNode(call, group, QUNA_NODE_GROUP, [](const Node&) { return Outcome{}; });
}

int32_t QUNA_do_action(int32_t parent, int32_t action, char params[QUNA_MAX_PARAMS][QUNA_TEXT_SIZE], char* results)
{
    Arguments arguments;
    Json shown = Json::array();
    for (size_t slot = 0; slot < arguments.size(); ++slot) {
        const bool isOmitted = params[slot][0] == QUNA_PARAM_OMITTED;
        if (!isOmitted)
            arguments[slot].assign(params[slot], ::strnlen(params[slot], QUNA_TEXT_SIZE));
        shown.push_back(isOmitted ? Json{} : Json(arguments[slot]));
    }
    while (!shown.empty() && params[shown.size() - 1][0] == '\0')
        shown.erase(shown.size() - 1);

    Json details = describe(action);
    details["arguments"] = shown;
    const Call call{"QUNA_do_action", details};
    return onMember(call, parent, action, QUNA_NODE_ACTION, [&](const Node& node) {
        Outcome outcome = runAction(node, arguments);
        std::memcpy(results, &outcome.resultWord, sizeof outcome.resultWord);
        record(outcome);
        return outcome;
    });
}

int32_t QUNA_get_param_info(int32_t action, QunaParamInfo* info)
{
    const Call call{"QUNA_get_param_info", describe(action)};
    return onNode(call, action, QUNA_NODE_ACTION, [&](const Node& node) {
        info->count = 0;
        for (const Parameter& parameter : parametersOf(node)) {
            QunaParamInfo::Parameter& entry = info->parameters[info->count++];
            entry.required = parameter.required ? 1 : 0;
            putText(entry.name, parameter.name);
        }
        return Outcome{};
    });
}

int32_t QUNA_get_last_status(int32_t* code, char* text)
{
    const Call call{"QUNA_get_last_status"};
    if (call.failed())
        return call.status(kRefused);
    *code = client.lastCode;
    putText({text, QUNA_STATUS_TEXT_SIZE}, client.lastText);
    return kSuccess;
}
