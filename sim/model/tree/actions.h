// What the actions of the management tree do, and what happens when a property is written.
#pragma once

#include "model/tree/group.h"

namespace sim::tree {

// The statuses of the stand-in's calls, which index quna_error_strings.
enum Status : int32_t {
    kSuccess,
    kNotInitialised,
    kDaemonUnreachable,
    kNoSuchNode,
    kWrongKind,
    kReadOnly,
    kBufferTooSmall,
    kRefused,
};

// The last-status code of a refusal that callers do not tell from others.
inline constexpr int32_t kGeneralFailure = 1;

struct Outcome {
    int32_t status = kSuccess;
    int32_t code = QUNA_CODE_OK;
    std::string text = {};
    uint32_t resultWord = 0;
};

inline Outcome refuse(int32_t code, std::string why)
{
    return {kRefused, code, std::move(why)};
}

inline Outcome invalid(const std::string& what)
{
    return refuse(QUNA_CODE_INVALID_PARAMETER, "Invalid " + what);
}

// An action's six slots; an omitted one is empty.
using Arguments = std::array<std::string, QUNA_MAX_PARAMS>;

struct Action {
    std::string_view name;
    std::string_view parameters; // their names, separated by blanks; a last '?' marks an optional one
    Outcome (*run)(const Group& group, const Arguments& arguments);
};

struct Parameter {
    std::string name;
    bool required;
};

std::vector<Parameter> parametersOf(const Node& action);
Outcome runAction(const Node& action, const Arguments& arguments);
Outcome writeProperty(const Node& property, const std::string& value);

// The actions, by topic.
std::span<const Action> controllerActions();
std::span<const Action> portActions();
std::span<const Action> profileActions();
std::span<const Action> networkActions();
std::span<const Action> iscsiActions();

// For the actions.

Outcome noEffect(const Group& group, const Arguments& arguments);
// Removes the instance whose number is `number`.
Outcome removeInstance(const Group& parent, const std::string& base, const std::string& number);
// The first instance whose properties have all these values.
std::optional<Group> findInstance(const Group& parent, std::string_view base, const Json& values);

std::vector<std::string> split(const std::string& text, char separator);
bool isListed(std::string_view item, const std::string& list, char separator = ',');
// Nothing unless the whole text is a decimal number, or a hexadecimal one after "0x", of at most `largest`.
std::optional<uint32_t> numberUpTo(const std::string& text, uint32_t largest);
// An IPv4 or IPv6 address in its shortest form; empty if the text is neither.
std::string canonicalAddress(const std::string& text);
bool isMacAddress(const std::string& text);

} // namespace sim::tree
