// DH-CHAP. The document "auth/BOARD" has an entry for each remote port: its configuration, its passwords, and whether
// it is authenticated.
#include "core/encoding.h"
#include "nqd/board_call.h"
#include "platform/nqd_auth.h"

using namespace sim;

namespace {

std::string authDocument(uint32_t number)
{
    return "auth/" + std::to_string(number);
}

// The records are the access library's own, so it keeps them as they are.
template <typename Record>
std::string store(const Record& record)
{
    return toHex({reinterpret_cast<const uint8_t*>(&record), sizeof record});
}

template <typename Record>
Record load(const Json& stored)
{
    Record record{};
    putBytes({reinterpret_cast<uint8_t*>(&record), sizeof record}, 0, fromHex(stored.get<std::string>()));
    return record;
}

// Runs `action` on the entry of the remote port, which is empty at first.
template <typename Action>
uint32_t onPeer(const char* name, uint32_t number, std::span<const uint8_t> local, std::span<const uint8_t> remote,
                Action action)
{
    const BoardCall call{name, number, {{"local", toHex(local)}, {"remote", toHex(remote)}}};
    if (call.failed())
        return call.status(NQD_AUTH_FAILED);
    if (board(number).at("wwpn") != toHex(local))
        return NQD_AUTH_NO_SUCH_PORT;
    return action(editDocument(authDocument(number)).emplace(toHex(remote), Json::object()).first.value());
}

template <typename Action>
uint32_t onPeer(const char* name, uint32_t number, const NqdAuthPeers& peers, Action action)
{
    return onPeer(name, number, peers.localWwpn, peers.remoteWwpn, action);
}

bool isAllowed(const Json& peer, const NqdAuthPassword* given)
{
    if (!peer.contains("password"))
        return true;
    return given != nullptr && store(given->local) == store(load<NqdAuthPassword>(peer.at("password")).local);
}

} // namespace

uint32_t NQD_GetAuthConfig(uint32_t number, NqdAuthConfig* config)
{
    return onPeer("NQD_GetAuthConfig", number, config->peers, [&](const Json& peer) {
        if (!peer.contains("config"))
            return NQD_AUTH_NOT_CONFIGURED;
        *config = load<NqdAuthConfig>(peer.at("config"));
        return NQD_OK;
    });
}

uint32_t NQD_SetAuthConfig(uint32_t number, const NqdAuthConfig* config, const NqdAuthPassword* password)
{
    return onPeer("NQD_SetAuthConfig", number, config->peers, [&](Json& peer) {
        if (!isAllowed(peer, password))
            return NQD_AUTH_FAILED;
        peer["config"] = store(*config);
        return NQD_OK;
    });
}

uint32_t NQD_DeleteAuthConfig(uint32_t number, NqdWwn local, NqdWwn remote, const NqdAuthPassword* password)
{
    return onPeer("NQD_DeleteAuthConfig", number, local.bytes, remote.bytes, [&](Json& peer) {
        if (!peer.contains("config"))
            return NQD_AUTH_NOT_CONFIGURED;
        if (!isAllowed(peer, password))
            return NQD_AUTH_FAILED;
        peer.clear();
        return NQD_OK;
    });
}

uint32_t NQD_InitiateAuthentication(uint32_t number, NqdWwn local, NqdWwn remote)
{
    return onPeer("NQD_InitiateAuthentication", number, local.bytes, remote.bytes, [](Json& peer) {
        if (!peer.contains("config") || !peer.contains("password"))
            return NQD_AUTH_NOT_CONFIGURED;
        peer["authenticated"] = true;
        return NQD_OK;
    });
}

uint32_t NQD_GetAuthPassword(uint32_t number, NqdAuthPassword* password)
{
    return onPeer("NQD_GetAuthPassword", number, password->peers, [&](const Json& peer) {
        password->local = password->remote = {.kind = NQD_PASSWORD_NONE};
        if (peer.contains("password")) {
            const auto stored = load<NqdAuthPassword>(peer.at("password"));
            password->local = {stored.local.length, stored.local.kind};
            password->remote = {stored.remote.length, stored.remote.kind};
        }
        return NQD_OK;
    });
}

uint32_t NQD_SetAuthPassword(uint32_t number, const NqdAuthPassword* password)
{
    return onPeer("NQD_SetAuthPassword", number, password->peers, [&](Json& peer) {
        peer["password"] = store(*password);
        peer["authenticated"] = false;
        return NQD_OK;
    });
}

uint32_t NQD_GetAuthStatus(uint32_t number, NqdAuthStatus* status)
{
    return onPeer("NQD_GetAuthStatus", number, status->peers, [&](const Json& peer) {
        const bool done = peer.value("authenticated", false);
        status->state = done ? NQD_AUTH_STATE_AUTHENTICATED : NQD_AUTH_STATE_OFF;
        status->failureReason = 0;
        status->flags = done ? NQD_AUTH_LOCAL_DONE | NQD_AUTH_REMOTE_DONE : 0;
        return NQD_OK;
    });
}

uint32_t NQD_GetAuthConfigList(uint32_t number, NqdWwn local, NqdAuthConfigList* list)
{
    const BoardCall call{"NQD_GetAuthConfigList", number, {{"local", toHex(local.bytes)}}};
    if (call.failed())
        return call.status(NQD_AUTH_FAILED);
    if (board(number).at("wwpn") != toHex(local.bytes))
        return NQD_AUTH_NO_SUCH_PORT;

    const std::span room{reinterpret_cast<NqdAuthConfig*>(list + 1), list->count};
    list->count = 0;
    for (const Json& peer : document(authDocument(number))) {
        if (!peer.contains("config"))
            continue;
        if (list->count < room.size())
            room[list->count] = load<NqdAuthConfig>(peer.at("config"));
        ++list->count;
    }
    return list->count > room.size() ? NQD_AUTH_MORE_DATA : NQD_OK;
}
