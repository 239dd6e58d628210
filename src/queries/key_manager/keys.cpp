// Key-manager clients, policies and server keys.
#include "queries/key_manager/client.h"

#include <algorithm>
#include <array>

using namespace rized;

namespace {

/// The client library reads the file itself.
RM_STATUS readByTheLibrary(ClientEntry<int32_t(const char*)> entry, const char* path)
{
    return clientOperation(entry, hasText(path), [&](auto call) {
        return fileForTheLibrary(path).handOn([&](const PrivateName& copy) { return call(copy); });
    });
}

/// The client library writes the file itself.
RM_STATUS writtenByTheLibrary(ClientEntry<int32_t(const char*)> entry, const char* path)
{
    return clientOperation(entry, hasText(path), [&](auto call) {
        return fileFromTheLibrary(path).handOn([&](const PrivateName& file) { return call(file); });
    });
}

/// Reads a record whose terminated text the caller has as much room for.
template <typename Record>
RM_STATUS readText(ClientEntry<int32_t(Record*)> entry, char* text)
{
    return clientOperation(entry, text != nullptr, [&](auto call) {
        Record record{};
        const RM_STATUS status = call(&record);
        if (status == RM_STATUS_OK)
            copyText({text, sizeof record.text}, fieldText(record.text));
        return status;
    });
}

static_assert(sizeof(TvnSecClientName::text) == RM_KEY_MANAGER_CLIENT_NAME_SIZE &&
              sizeof(TvnSecVersion::text) == RM_KEY_MANAGER_VERSION_SIZE);

bool convertClient(RM_KEY_MANAGER_CLIENT_NAME& to, const TvnSecClientName& from)
{
    copyText(to, fieldText(from.text));
    return true;
}

bool convertKey(RM_SERVER_KEY& to, const TvnSecKeyName& from)
{
    copyText(to.name, textOf(from));
    return true;
}

bool convertAttribute(RM_SERVER_KEY_ATTRIBUTE& to, const TvnSecKeyAttribute& from)
{
    copyText(to.name, textOf(from.name));
    copyText(to.value, textOf(from.value));
    return true;
}

} // namespace

RM_STATUS CRM_ListKeyManagerClients(uint32_t* count, RM_KEY_MANAGER_CLIENT_NAME* names)
{
    return clientList<TvnSecClientName>(TVNSEC_ENTRY(TvnSec_ListKeyManagerClients), true, count, names, convertClient);
}

RM_STATUS CRM_SelectKeyManagerClient(const char* name)
{
    TvnSecClientName client{};
    return clientOperation(TVNSEC_ENTRY(TvnSec_ChooseKeyManagerClient), name != nullptr && copyText(client.text, name),
                           [&](auto call) { return call(client); });
}

RM_STATUS CRM_GetSelectedKeyManagerClient(char* name)
{
    return readText(TVNSEC_ENTRY(TvnSec_GetSelectedKeyManagerClient), name);
}

RM_STATUS CRM_ConfigureKeyManagerClient(const char* path)
{
    return readByTheLibrary(TVNSEC_ENTRY(TvnSec_ConfigureKeyManagerClient), path);
}

RM_STATUS CRM_GetKeyManagerClientParamsFile(const char* path)
{
    return writtenByTheLibrary(TVNSEC_ENTRY(TvnSec_GetKeyManagerClientParameters), path);
}

RM_STATUS CRM_InitializeKeyManagerClient()
{
    return clientOperation(TVNSEC_ENTRY(TvnSec_InitializeKeyManagerClient), true, [](auto call) { return call(); });
}

RM_STATUS CRM_GetKeyManagerVersion(char* version)
{
    return readText(TVNSEC_ENTRY(TvnSec_GetKeyManagerVersion), version);
}

RM_STATUS CRM_GetTvnSecInfo(char* text, uint32_t* values)
{
    return clientOperation(TVNSEC_ENTRY(TvnSec_GetInfo), text != nullptr && values != nullptr, [&](auto call) {
        std::array<uint32_t, 3> numbers{};
        std::array<char, TVNSEC_INFO_TEXT_SIZE> description{};
        const RM_STATUS status = call(&numbers.at(0), &numbers.at(1), &numbers.at(2), description.data());
        if (status == RM_STATUS_OK) {
            copyText({text, RM_TVNSEC_INFO_SIZE}, fieldText(description));
            std::ranges::copy(numbers, values);
        }
        return status;
    });
}

RM_STATUS CRM_ApplyPolicy(const char* path)
{
    return readByTheLibrary(TVNSEC_ENTRY(TVnSec_ApplyPolicies), path);
}

RM_STATUS CRM_GetPolicyFile(const char* path)
{
    return writtenByTheLibrary(TVNSEC_ENTRY(TvnSec_ListCurrentPolicies), path);
}

RM_STATUS CRM_CreateServerKey(uint32_t bits, char* key)
{
    constexpr std::array kKeySizes{128U, 256U, 512U};
    const bool valid = std::ranges::find(kKeySizes, bits) != kKeySizes.end() && key != nullptr;
    return clientOperation(TVNSEC_ENTRY(TvnSec_CreateKey), valid, [&](auto call) {
        TvnSecKeyName name{};
        const RM_STATUS status = call(&name, bits);
        if (status == RM_STATUS_OK)
            copyText({key, RM_SERVER_KEY_NAME_SIZE}, textOf(name));
        return status;
    });
}

RM_STATUS CRM_InstallServerKeys(const char* path)
{
    return readByTheLibrary(TVNSEC_ENTRY(TvnSec_InstallKey), path);
}

RM_STATUS CRM_ListServerKeys(uint32_t* count, RM_SERVER_KEY* keys)
{
    return clientList<TvnSecKeyName>(TVNSEC_ENTRY(TvnSec_ListKeys), true, count, keys, convertKey);
}

RM_STATUS CRM_ListServerKeyAttributes(const char* key, uint32_t* count, RM_SERVER_KEY_ATTRIBUTE* attributes)
{
    TvnSecKeyName name{};
    return clientList<TvnSecKeyAttribute>(TVNSEC_ENTRY(TvnSec_ListKeyAttributes), hasText(key) && storeText(name, key),
                                          count, attributes, convertAttribute, &name);
}
