// A path is found one name at a time; an action's arguments are "name=value" texts matched to its parameters by name.
#include "cnatree/path_access.h"

#include "base/text.h"
#include "cnatree/core.h"
#include "cnatree/library_files.h"

#include <algorithm>

namespace rized {
namespace {

constexpr std::string_view kSeparators = "/\\";
constexpr size_t kShortestPath = 3;

struct Node {
    QunaTag tag = kRootTag;
    QunaTag parent = kRootTag;
};

struct Argument {
    std::string_view name;
    std::string_view value;
};

// The actions whose parameter names a file that the library opens itself, as root. The caller's name never reaches
// it: the library reads a private copy of the file, or writes in a private directory from which the file is moved onto
// the name.
enum class FileUse { Read, Write };

struct FileParameter {
    std::string_view action;
    std::string_view parameter;
    FileUse use;
};

constexpr FileParameter kFileParameters[] = {
    {"UpgradeFlashROM", "FileName", FileUse::Read},
    {"ConfigureProvisionInfo", "FileName", FileUse::Read},
    {"RetrieveFATData", "FileName", FileUse::Write},
    {"RetrieveARMLog", "FileName", FileUse::Write},
    {"RetrieveQuadrilinkCoreDump", "FileName", FileUse::Write},
};

// The library's own failure of an action on a file that it cannot open.
constexpr RM_STATUS kCannotOpen = RM_STATUS_ERROR_MAL;

const FileParameter* fileParameterOf(std::string_view action)
{
    const auto found = std::ranges::find_if(
        kFileParameters, [&](const FileParameter& known) { return equalsIgnoringCase(known.action, action); });
    return found != std::end(kFileParameters) ? &*found : nullptr;
}

RM_STATUS GetQunaTagFromPath(std::string_view path, Node& node)
{
    const auto names = splitWords(path, kSeparators);
    if (path.size() < kShortestPath || path.find_first_of(kSeparators) != 0 || names.empty())
        return RM_STATUS_ERROR_ARG;

    for (const std::string_view name : names) {
        node.parent = node.tag;
        if (MAL_get_node_tag(node.parent, name, node.tag, QUNA_NODE_ANY) != RM_STATUS_OK)
            return RM_STATUS_ERROR_TARGET_NOT_FOUND;
    }
    return RM_STATUS_OK;
}

RM_STATUS withLibraryCode(RM_STATUS status, uint32_t& libraryCode)
{
    if (status != RM_STATUS_OK) {
        if (const LastStatus last = MAL_get_last_status(); last.fetchStatus == QUNA_SUCCESS)
            libraryCode = static_cast<uint32_t>(last.code);
    }
    return status;
}

std::optional<std::vector<Argument>> splitArguments(uint32_t count, const char* const* texts)
{
    if (count > QUNA_MAX_PARAMS || (count > 0 && texts == nullptr))
        return std::nullopt;

    std::vector<Argument> arguments;
    for (const char* text : std::span{texts, count}) {
        const auto parts = splitWords(text != nullptr ? text : "", "=");
        if (parts.size() < 2)
            return std::nullopt;
        arguments.push_back({parts[0], parts[1]});
    }
    return arguments;
}

std::optional<ActionParameters> fillSlots(const std::vector<ParameterInfo>& parameters,
                                          const std::vector<Argument>& arguments)
{
    if (arguments.size() > parameters.size())
        return std::nullopt;

    ActionParameters slots(QUNA_MAX_PARAMS, kOmitted);
    for (size_t slot = 0; slot < parameters.size(); ++slot) {
        const auto given = std::ranges::find_if(arguments, [&](const Argument& argument) {
            return equalsIgnoringCase(argument.name, parameters[slot].name);
        });
        if (given != arguments.end())
            slots[slot] = given->value;
        else if (parameters[slot].required)
            return std::nullopt;
    }
    return slots;
}

RM_STATUS run(const Node& node, const ActionParameters& slots, uint32_t& libraryCode)
{
    ActionOutcome outcome;
    const RM_STATUS status = MAL_do_action(node.parent, node.tag, slots, outcome);
    libraryCode = static_cast<uint32_t>(outcome.status);
    return status;
}

// The slots hold the values as given; each is cut to fit, but for a name of a file, which cut would name another.
RM_STATUS runWithFiles(const Node& node, std::string_view action, const std::vector<ParameterInfo>& parameters,
                       ActionParameters slots, uint32_t& libraryCode)
{
    const FileParameter* file = fileParameterOf(action);
    std::optional<size_t> fileSlot;
    for (size_t slot = 0; slot < parameters.size(); ++slot) {
        const std::string& name = parameters[slot].name;
        if (slots[slot] == kOmitted)
            continue;
        if (file != nullptr && equalsIgnoringCase(name, file->parameter))
            fileSlot = slot;
        else
            slots[slot].resize(std::min(slots[slot].size(), kMaxTreeText));
    }
    if (!fileSlot)
        return run(node, slots, libraryCode);

    const std::string path = slots[*fileSlot];
    const WithPrivateName withName = [&](const PrivateName& name) {
        slots[*fileSlot] = name.reached();
        return run(node, slots, libraryCode);
    };
    const RM_STATUS status = file->use == FileUse::Read ? FileToRead{path, kCannotOpen}.handOn(withName)
                                                        : FileToWrite{path, kCannotOpen}.handOn(withName);
    if (status == kCannotOpen && libraryCode == 0)
        libraryCode = QUNA_CODE_CANNOT_OPEN_FILE;
    return status;
}

} // namespace

RM_STATUS MAL_GetPropValFromPath(const char* path, char* value, uint32_t& size, uint32_t& libraryCode)
{
    libraryCode = 0;
    if (path == nullptr || value == nullptr || size == 0)
        return RM_STATUS_ERROR_ARG;
    Node node;
    if (const RM_STATUS status = GetQunaTagFromPath(path, node); status != RM_STATUS_OK)
        return status;

    std::string text;
    if (const RM_STATUS status = MAL_get_property_val(node.parent, node.tag, text); status != RM_STATUS_OK)
        return withLibraryCode(status, libraryCode);
    if (text.size() >= size) {
        size = static_cast<uint32_t>(text.size() + 1);
        return RM_STATUS_ERROR_MORE_DATA;
    }
    copyText({value, size}, text);
    return RM_STATUS_OK;
}

RM_STATUS MAL_SetPropValFromPath(const char* path, const char* value, uint32_t length, uint32_t& libraryCode)
{
    libraryCode = 0;
    if (path == nullptr || value == nullptr || length == 0)
        return RM_STATUS_ERROR_ARG;
    Node node;
    if (const RM_STATUS status = GetQunaTagFromPath(path, node); status != RM_STATUS_OK)
        return status;
    return withLibraryCode(MAL_set_property_val(node.parent, node.tag, {value, length}), libraryCode);
}

RM_STATUS MAL_DoActionFromPath(const char* path, uint32_t argumentCount, const char* const* arguments,
                               uint32_t& libraryCode)
{
    libraryCode = 0;
    if (path == nullptr)
        return RM_STATUS_ERROR_ARG;
    Node node;
    if (const RM_STATUS status = GetQunaTagFromPath(path, node); status != RM_STATUS_OK)
        return status;

    const auto named = splitArguments(argumentCount, arguments);
    if (!named)
        return RM_STATUS_ERROR_ARG;
    std::vector<ParameterInfo> parameters;
    if (const RM_STATUS status = readParameterInfo(node.tag, parameters); status != RM_STATUS_OK)
        return status;
    const auto slots = fillSlots(parameters, *named);
    if (!slots)
        return RM_STATUS_ERROR_ARG;

    return runWithFiles(node, splitWords(path, kSeparators).back(), parameters, *slots, libraryCode);
}

} // namespace rized
