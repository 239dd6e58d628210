// The library's own state, its clients, policies and keys.
#include "core/files.h"
#include "mgmt_client/client.h"

using namespace sim;
using namespace sim::keys;

namespace {

int32_t setFlag(const char* call, const char* flag, bool value)
{
    return onState(call, {}, [&](Json& state) {
        state[flag] = value;
        return TVNSEC_OK;
    });
}

int32_t readField(const char* call, const char* field, std::span<char> room)
{
    return onState(call, {}, [&](const Json& state) {
        putText(room, state.at(field).get<std::string>());
        return TVNSEC_OK;
    });
}

int32_t importFile(const char* call, const char* field, const char* path)
{
    return onState(call, {{"path", path}}, [&](Json& state) {
        const auto content = readFile(path);
        if (content)
            state[field] = *content;
        return content ? TVNSEC_OK : kNoFile;
    });
}

int32_t exportFile(const char* call, const char* field, const char* path)
{
    return onState(call, {{"path", path}}, [&](const Json& state) {
        writeFile(path, state.at(field).get<std::string>());
        return TVNSEC_OK;
    });
}

} // namespace

int32_t TvnSec_LibraryInitialize()
{
    return setFlag(__func__, "open", true);
}

int32_t TvnSec_LibraryClose()
{
    return setFlag(__func__, "open", false);
}

const char* TvnSec_GetErrorString(int32_t status)
{
    switch (status) {
    case TVNSEC_OK:
        return "Success";
    case TVNSEC_TOO_SMALL:
        return "The list is too short";
    case kNotFound:
        return "No such object";
    case kWrongState:
        return "Not possible in this state";
    case kNoFile:
        return "The file cannot be read";
    default:
        return "The key manager failed";
    }
}

int32_t TvnSec_GetInfo(uint32_t* first, uint32_t* second, uint32_t* third, char* text)
{
    return onState(__func__, {}, [&](const Json& state) {
        const Json& info = state.at("info");
        *first = info.at("values").at(0);
        *second = info.at("values").at(1);
        *third = info.at("values").at(2);
        putText({text, TVNSEC_INFO_TEXT_SIZE}, info.at("text").get<std::string>());
        return TVNSEC_OK;
    });
}

int32_t TvnSec_GetKeyManagerVersion(TvnSecVersion* version)
{
    return readField(__func__, "version", version->text);
}

int32_t TvnSec_ListKeyManagerClients(uint32_t* count, TvnSecClientName* names)
{
    return onState(__func__, {}, [&](const Json& state) {
        return fillList(*count, names, state.at("clients"), [](TvnSecClientName& entry, auto, const Json& name) {
            putText(entry.text, name.get<std::string>());
        });
    });
}

int32_t TvnSec_ChooseKeyManagerClient(TvnSecClientName name)
{
    const std::string chosen = name.text;
    return onState(__func__, {{"name", chosen}}, [&](Json& state) {
        const Json& clients = state.at("clients");
        if (std::find(clients.begin(), clients.end(), chosen) == clients.end())
            return kNotFound;
        state["client"] = chosen;
        return TVNSEC_OK;
    });
}

int32_t TvnSec_GetSelectedKeyManagerClient(TvnSecClientName* name)
{
    return readField(__func__, "client", name->text);
}

int32_t TvnSec_ConfigureKeyManagerClient(const char* path)
{
    return importFile(__func__, "clientParameters", path);
}

int32_t TvnSec_GetKeyManagerClientParameters(const char* path)
{
    return exportFile(__func__, "clientParameters", path);
}

int32_t TvnSec_InitializeKeyManagerClient()
{
    return setFlag(__func__, "clientInitialized", true);
}

int32_t TVnSec_ApplyPolicies(const char* path)
{
    return importFile(__func__, "policies", path);
}

int32_t TvnSec_ListCurrentPolicies(const char* path)
{
    return exportFile(__func__, "policies", path);
}

int32_t TvnSec_CreateKey(TvnSecKeyName* name, uint32_t bits)
{
    return onState(__func__, {{"bits", bits}}, [&](Json& state) {
        const std::string made = format("key-%zu", state.at("keys").size());
        state["keys"][made] = {{"bits", std::to_string(bits)}};
        putCounted(*name, made);
        return TVNSEC_OK;
    });
}

// A key file holds the key's name.
int32_t TvnSec_InstallKey(const char* path)
{
    return onState(__func__, {{"path", path}}, [&](Json& state) {
        const auto name = readFile(path);
        if (name)
            state["keys"][*name] = {{"origin", path}};
        return name ? TVNSEC_OK : kNoFile;
    });
}

int32_t TvnSec_ListKeys(uint32_t* count, TvnSecKeyName* names)
{
    return listNames(__func__, "keys", *count, names);
}

int32_t TvnSec_ListKeyAttributes(const TvnSecKeyName* name, uint32_t* count, TvnSecKeyAttribute* attributes)
{
    const std::string key = countedText(*name);
    return onState(__func__, {{"name", key}}, [&](const Json& state) {
        if (!state.at("keys").contains(key))
            return kNotFound;
        return fillList(*count, attributes, state.at("keys").at(key),
                        [](TvnSecKeyAttribute& entry, const std::string& attribute, const Json& value) {
                            putCounted(entry.name, attribute);
                            putCounted(entry.value, value.get<std::string>());
                        });
    });
}
