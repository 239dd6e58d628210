// Finding and running an action, and what the actions share.
#include "model/tree/actions.h"

#include "core/encoding.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <sstream>

namespace sim::tree {
namespace {

const Action& actionNamed(std::string_view name)
{
    for (const auto topic : {controllerActions, portActions, profileActions, networkActions, iscsiActions}) {
        const std::span<const Action> actions = topic();
        if (const auto found = std::ranges::find(actions, name, &Action::name); found != actions.end())
            return *found;
    }
    throw std::logic_error{"the tree has an action that nothing implements: " + std::string{name}};
}

} // namespace

std::vector<Parameter> parametersOf(const Node& action)
{
    std::vector<Parameter> parameters;
    for (const std::string& name : split(std::string{actionNamed(action.name).parameters}, ' '))
        parameters.push_back({name.substr(0, name.find('?')), !name.ends_with('?')});
    return parameters;
}

Outcome runAction(const Node& action, const Arguments& arguments)
{
    const std::vector<Parameter> parameters = parametersOf(action);
    for (size_t slot = 0; slot < arguments.size(); ++slot) {
        if (slot >= parameters.size() ? !arguments[slot].empty() : parameters[slot].required && arguments[slot].empty())
            return invalid(format("parameter %zu", slot));
    }
    return actionNamed(action.name).run(action.group, arguments);
}

Outcome noEffect(const Group&, const Arguments&)
{
    return {};
}

Outcome removeInstance(const Group& parent, const std::string& base, const std::string& number)
{
    if (!parent.child(base + number))
        return invalid("instance");
    parent.remove(base + number);
    return {};
}

std::optional<Group> findInstance(const Group& parent, std::string_view base, const Json& values)
{
    for (const auto& [number, instance] : parent.instances(base)) {
        bool matches = true;
        for (const auto& value : values.items())
            matches = matches && value.value() == instance.get(value.key());
        if (matches)
            return instance;
    }
    return std::nullopt;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> items;
    std::istringstream stream{text};
    for (std::string item; std::getline(stream, item, separator);)
        items.push_back(item);
    return items;
}

bool isListed(std::string_view item, const std::string& list, char separator)
{
    return std::ranges::count(split(list, separator), item) > 0;
}

std::optional<uint32_t> numberUpTo(const std::string& text, uint32_t largest)
{
    const bool isHex = text.starts_with("0x");
    const char* const end = text.data() + text.size();
    uint32_t number = 0;
    const auto result = std::from_chars(text.data() + (isHex ? 2 : 0), end, number, isHex ? 16 : 10);
    return result.ec == std::errc{} && result.ptr == end && number <= largest ? std::optional{number} : std::nullopt;
}

std::string canonicalAddress(const std::string& text)
{
    const int family = text.find(':') == std::string::npos ? AF_INET : AF_INET6;
    in6_addr address{};
    char shortest[INET6_ADDRSTRLEN] = {};
    if (::inet_pton(family, text.c_str(), &address) == 1)
        ::inet_ntop(family, &address, shortest, sizeof shortest);
    return shortest;
}

bool isMacAddress(const std::string& text)
{
    const std::vector<std::string> bytes = split(text, '-');
    return bytes.size() == 6 && std::ranges::all_of(bytes, [](const std::string& byte) {
               return byte.size() == 2 && numberUpTo("0x" + byte, 0xFF);
           });
}

} // namespace sim::tree
