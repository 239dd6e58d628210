// The calls into the library and their traces. A node is known to hold a CHAP secret by the name that it was looked up
// by, and the trace of such a node shows a mask in the secret's place.
#include "cnatree/core.h"

#include "base/text.h"
#include "frame/log.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <set>

namespace rized {
namespace {

// Held across single calls into the library, never across a trace.
std::mutex gQunaMutex;

// The properties that hold a CHAP secret and the actions that take one. Later calls name a node by its tag alone, so
// the tags are noted as they are looked up. Guarded by gQunaMutex.
std::set<QunaTag> gSecretNodes;

constexpr size_t kInitiatorSecretSlot = 2;
constexpr size_t kTargetSecretSlot = 4;
constexpr size_t kTracedSlots = 5;

bool isSecretProperty(std::string_view name)
{
    return equalsIgnoringCase(name, "InitiatorSecret") || equalsIgnoringCase(name, "TargetSecret");
}

template <typename Call>
auto locked(Call call)
{
    const std::scoped_lock lock{gQunaMutex};
    return call();
}

bool carriesSecret(QunaTag node)
{
    return locked([&] { return gSecretNodes.contains(node); });
}

// The library takes tags as signed numbers, and the traces show them so.
int32_t id(QunaTag tag)
{
    return static_cast<int32_t>(tag);
}

RM_STATUS toStatus(int32_t libraryStatus)
{
    return libraryStatus == QUNA_SUCCESS ? RM_STATUS_OK : RM_STATUS_ERROR_MAL;
}

std::string verdict(int32_t status, const std::string& success = "OK\n")
{
    return status == QUNA_SUCCESS ? success : formatText("ERROR: status=%d\n", status);
}

void traceCall(const std::string& head, int32_t status, const std::string& success = "OK\n")
{
    traceLine(Log::Tree, "%.255s%.127s", head.c_str(), verdict(status, success).c_str());
}

// Needs gQunaMutex.
LastStatus fetchLastStatus()
{
    LastStatus last;
    int32_t code = QUNA_CODE_OK;
    std::array<char, QUNA_STATUS_TEXT_SIZE> text{};
    last.fetchStatus = QUNA_get_last_status(&code, text.data());
    if (last.fetchStatus == QUNA_SUCCESS) {
        last.code = code;
        last.text = fieldText(text);
    }
    return last;
}

void traceLastStatus(const LastStatus& last)
{
    traceCall("get_last_status: ", last.fetchStatus, "string=" + last.text + "\n");
}

// Brings the library's message about a failure into the log.
RM_STATUS MAL_ProcessQUNAStatus(int32_t status)
{
    if (status != QUNA_SUCCESS)
        MAL_get_last_status();
    return toStatus(status);
}

// Needs gQunaMutex.
int32_t readValue(QunaTag parent, QunaTag property, std::string& value, size_t size)
{
    std::array<char, QUNA_TEXT_SIZE> text{};
    size = std::clamp<size_t>(size, 1, text.size());
    const int32_t status = QUNA_get_property_val(id(parent), id(property), text.data(), static_cast<int32_t>(size));
    if (status == QUNA_SUCCESS)
        value = fieldText(std::span{text}.first(size - 1));
    return status;
}

RM_STATUS readRootProperty(std::string_view name, std::string& value)
{
    QunaTag property = 0;
    const RM_STATUS status = MAL_get_node_tag(kRootTag, name, property, QUNA_NODE_PROPERTY);
    return status != RM_STATUS_OK ? status : MAL_get_property_val(kRootTag, property, value);
}

bool fitSlots(const ActionParameters& parameters)
{
    return parameters.size() <= QUNA_MAX_PARAMS &&
           std::ranges::all_of(parameters, [](const std::string& text) { return text.size() <= kMaxTreeText; });
}

// Needs gQunaMutex, and parameters that fit.
ActionOutcome runAction(QunaTag parent, QunaTag action, const ActionParameters& parameters)
{
    char slots[QUNA_MAX_PARAMS][QUNA_TEXT_SIZE] = {};
    for (size_t slot = 0; slot < parameters.size(); ++slot)
        copyText(slots[slot], parameters[slot]);
    std::vector<char> results(QUNA_RESULT_SIZE);

    ActionOutcome outcome;
    outcome.ran = true;
    outcome.status = QUNA_do_action(id(parent), id(action), slots, results.data());
    std::memcpy(&outcome.resultWord, results.data(), sizeof outcome.resultWord);
    return outcome;
}

ActionOutcome runActionAndFetchStatus(QunaTag parent, QunaTag action, const ActionParameters& parameters)
{
    const std::scoped_lock lock{gQunaMutex};
    ActionOutcome outcome = runAction(parent, action, parameters);
    outcome.last = fetchLastStatus();
    return outcome;
}

void traceAction(const char* call, QunaTag parent, QunaTag action, const ActionParameters& parameters,
                 const std::string& tail)
{
    if (!isTraced(Log::Tree))
        return;
    const bool secrets = carriesSecret(action);
    std::string entry = formatText("%s:        parent=%d, action=%d:  \n", call, id(parent), id(action));
    for (size_t slot = 0; slot < std::min(parameters.size(), kTracedSlots); ++slot) {
        const bool masked = secrets && (slot == kInitiatorSecretSlot || slot == kTargetSecretSlot);
        if (!parameters[slot].empty())
            entry += formatText("  params[%zu]: %s\n", slot, masked ? kMaskedSecret : parameters[slot].c_str());
    }
    traceLine(Log::Tree, "%.511s", (entry + tail).c_str());
}

} // namespace

RM_STATUS MAL_QUNA_Init(std::string& serviceVersion, std::string& hierarchyVersion)
{
    if (const int32_t status = locked(QUNA_init); status != QUNA_SUCCESS) {
        traceLine(Log::Tree, "MAL_QUNA_init:\nERROR: QUNA_init: status=%d\n", status);
        return RM_STATUS_ERROR_MAL;
    }
    traceLine(Log::Tree, "MAL_QUNA_init:\nOK\n");

    std::string service;
    std::string hierarchy;
    if (readRootProperty("QUNAServiceVersion", service) != RM_STATUS_OK ||
        readRootProperty("QUNAHierarchyVersion", hierarchy) != RM_STATUS_OK)
        return RM_STATUS_ERROR_MAL;
    serviceVersion = service;
    hierarchyVersion = hierarchy;
    return RM_STATUS_OK;
}

RM_STATUS MAL_QUNA_Exit()
{
    traceLine(Log::Tree, "MAL_QUNA_exit:\n");
    const int32_t status = locked(QUNA_exit);
    if (status == QUNA_SUCCESS)
        traceLine(Log::Tree, "OK\n");
    else
        traceLine(Log::Tree, "ERROR: QUNA_exit: status=%d\n", status);
    return toStatus(status);
}

RM_STATUS MAL_get_node_tag(QunaTag parent, std::string_view name, QunaTag& tag, QunaNodeKind kind)
{
    const std::string nodeName{name};
    const int32_t status = locked([&] {
        const int32_t result = QUNA_get_node_tag(id(parent), nodeName.c_str(), &tag, kind);
        if (result == QUNA_SUCCESS && (isSecretProperty(name) || equalsIgnoringCase(name, "ConfigureCHAP")))
            gSecretNodes.insert(tag);
        return result;
    });
    if (isTraced(Log::Tree))
        traceCall(formatText("get_node_tag:     parent=%d, name=%s, type=%d: ", id(parent), nodeName.c_str(), kind),
                  status, formatText("tag=%d\n", id(tag)));
    return MAL_ProcessQUNAStatus(status);
}

RM_STATUS MAL_get_valid_instances(QunaTag parent, std::string_view baseName, std::vector<uint32_t>& numbers)
{
    const std::string name{baseName};
    numbers.assign(QUNA_MAX_INSTANCES, 0);
    uint32_t count = QUNA_MAX_INSTANCES;
    const int32_t status =
        locked([&] { return QUNA_get_valid_instances(id(parent), name.c_str(), numbers.data(), &count); });
    numbers.resize(status == QUNA_SUCCESS ? std::min<size_t>(count, numbers.size()) : 0);
    if (isTraced(Log::Tree))
        traceCall(formatText("get_valid_inst:   parent=%d, name=%s:  ", id(parent), name.c_str()), status,
                  formatText("count=%zu\n", numbers.size()));
    return MAL_ProcessQUNAStatus(status);
}

RM_STATUS MAL_get_property_val(QunaTag parent, QunaTag property, std::string& value, size_t size)
{
    const int32_t status = locked([&] { return readValue(parent, property, value, size); });
    if (isTraced(Log::Tree))
        traceCall(formatText("get_property_val: parent=%d, tag=%d:  ", id(parent), id(property)), status,
                  formatText("val=%s\n", carriesSecret(property) ? kMaskedSecret : value.c_str()));
    return MAL_ProcessQUNAStatus(status);
}

RM_STATUS MAL_set_property_val(QunaTag parent, QunaTag property, std::string_view value)
{
    const std::string text{value};
    const auto length = static_cast<int32_t>(text.size());
    const int32_t status =
        locked([&] { return QUNA_set_property_val(id(parent), id(property), text.c_str(), length); });
    if (isTraced(Log::Tree))
        traceCall(formatText("set_property_val: parent=%d, tag=%d, val=%s, len=%d:  ", id(parent), id(property),
                             carriesSecret(property) ? kMaskedSecret : text.c_str(), length),
                  status);
    return MAL_ProcessQUNAStatus(status);
}

RM_STATUS MAL_refresh_group(QunaTag group)
{
    const int32_t status = locked([&] { return QUNA_refresh_group(id(group)); });
    traceCall(formatText("refresh_group:    group=%d: ", id(group)), status);
    return MAL_ProcessQUNAStatus(status);
}

RM_STATUS MAL_do_action(QunaTag parent, QunaTag action, const ActionParameters& parameters)
{
    if (!fitSlots(parameters))
        return RM_STATUS_ERROR_ARG;
    const int32_t status = locked([&] { return runAction(parent, action, parameters).status; });
    traceAction("do_action", parent, action, parameters, verdict(status));
    return MAL_ProcessQUNAStatus(status);
}

RM_STATUS MAL_do_action(QunaTag parent, QunaTag action, const ActionParameters& parameters, ActionOutcome& outcome)
{
    if (!fitSlots(parameters))
        return RM_STATUS_ERROR_ARG;
    outcome = runActionAndFetchStatus(parent, action, parameters);
    traceAction("do_action", parent, action, parameters, verdict(outcome.status));
    traceLastStatus(outcome.last);
    return toStatus(outcome.status);
}

RM_STATUS MAL_do_action_with_status(QunaTag parent, QunaTag action, const ActionParameters& parameters,
                                    ActionOutcome& outcome)
{
    if (!fitSlots(parameters))
        return RM_STATUS_ERROR_ARG;
    outcome = runActionAndFetchStatus(parent, action, parameters);
    traceAction("do_action_with_status", parent, action, parameters, "  QUNA_do_action: " + verdict(outcome.status));
    const LastStatus& last = outcome.last;
    const std::string entry = formatText("  QUNA_get_last_status: %s  status_code = %d\n  status_string = %s\n",
                                         verdict(last.fetchStatus).c_str(), last.code, last.text.c_str());
    traceLine(Log::Tree, "%.511s", entry.c_str());
    return toStatus(outcome.status);
}

LastStatus MAL_get_last_status()
{
    LastStatus last = locked(fetchLastStatus);
    traceLastStatus(last);
    return last;
}

RM_STATUS readParameterInfo(QunaTag action, std::vector<ParameterInfo>& parameters)
{
    QunaParamInfo info{};
    if (const int32_t status = locked([&] { return QUNA_get_param_info(id(action), &info); }); status != QUNA_SUCCESS)
        return static_cast<RM_STATUS>(status);
    if (info.count > QUNA_MAX_PARAMS)
        return RM_STATUS_ERROR_ARG;

    parameters.clear();
    for (const auto& parameter : std::span{info.parameters}.first(info.count))
        parameters.push_back({std::string{fieldText(parameter.name)}, parameter.required != 0});
    return RM_STATUS_OK;
}

std::vector<TreeChild> listChildren(QunaTag parent, QunaNodeKind kind)
{
    std::vector<QunaTag> tags(QUNA_MAX_CHILDREN);
    uint32_t count = QUNA_MAX_CHILDREN;
    if (locked([&] { return QUNA_get_child_tags(id(parent), tags.data(), &count, kind); }) != QUNA_SUCCESS)
        return {};
    tags.resize(std::min<size_t>(count, tags.size()));

    std::vector<TreeChild> children;
    for (const QunaTag tag : tags) {
        std::array<char, QUNA_TEXT_SIZE> name{};
        if (locked([&] { return QUNA_get_node_name(id(tag), name.data(), kind); }) == QUNA_SUCCESS)
            children.push_back({tag, std::string{fieldText(name)}});
    }
    return children;
}

ShownProperty readPropertyForReport(QunaTag parent, const TreeChild& property)
{
    ShownProperty shown;
    const std::scoped_lock lock{gQunaMutex};
    shown.status = readValue(parent, property.tag, shown.value, QUNA_TEXT_SIZE);
    if (shown.status != QUNA_SUCCESS)
        shown.last = fetchLastStatus();
    else if (isSecretProperty(property.name))
        shown.value = kMaskedSecret;
    return shown;
}

std::string_view libraryStatusText(int32_t status)
{
    return static_cast<size_t>(status) < QUNA_ERROR_STRING_COUNT ? quna_error_strings[status] : "";
}

} // namespace rized
