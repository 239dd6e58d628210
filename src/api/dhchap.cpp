// DH-CHAP: each entry point is one call of the adapter access library under the port's semaphore.
#include "api/frames.h"
#include "frame/port_lock.h"
#include "platform/nqd_auth.h"

#include <rized/dhchap.h>

#include <array>
#include <bit>

using namespace rized;

namespace {

// The driver's codes from `first` to `last` become the statuses from `status` on.
struct CodeRange {
    uint32_t first;
    uint32_t last;
    RM_STATUS status;
};

constexpr auto kDhchapCodes = std::to_array<CodeRange>({
    {NQD_OK, NQD_OK, RM_STATUS_OK},
    {NQD_AUTH_NOT_CONFIGURED, NQD_AUTH_NOT_CONFIGURED, RM_STATUS_AUTH_NOT_CONFIGURED},
    {0x8002, 0x8003, RM_STATUS_AUTH_FAILED},
    {0x8004, 0x8011, RM_STATUS_AUTH_DRIVER_FIRST},
    {0x8030, 0x8031, RM_STATUS_AUTH_DRIVER_8030},
    {0x8032, 0x8032, RM_STATUS_AUTH_STATUS_GENERAL_ERROR},
    {0x8033, 0x8033, RM_STATUS_AUTH_DRIVER_8033},
    {0x8034, 0x8034, RM_STATUS_AUTH_DRIVER_8034},
    {0x8040, 0x8040, RM_STATUS_ERROR_NOT_PRIVILEGED},
});

RM_STATUS mapDhchapStatus(uint32_t code)
{
    for (const CodeRange& range : kDhchapCodes) {
        if (code >= range.first && code <= range.last)
            return range.status + (code - range.first);
    }
    return RM_STATUS_ERROR;
}

// Runs `call(board)` under the semaphore, and then, without it, `finish(code)` on the driver's code. A null record is
// refused before the port is looked up.
template <typename Call, typename Finish>
RM_STATUS underSemaphore(const char* entryPoint, HBA_NAME port, Required required, Call call, Finish finish)
{
    return direct(required, [&] {
        return onBoard(port, RM_STATUS_ERROR_INVALID_HANDLE, [&](int board) {
            if (capabilityRefused(port, RM_FEATURE_DHCHAP))
                return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;

            traceLine(Log::Locks, "%s: calling acquireHbaSemaphoreByBoardNumber", entryPoint);
            PortLock lock = PortLock::byBoard(board);
            if (!lock) {
                traceLine(Log::Locks, "%s: error, unable to acquire HBA semaphore ", entryPoint);
                return lock.status();
            }
            const uint32_t code = call(static_cast<uint32_t>(board));
            lock.release();
            return finish(code);
        });
    });
}

void traceAnswer(const char* entryPoint, const char* function, uint32_t status)
{
    trace(Log::Security, "\n%s: back from %s, status = %x.", entryPoint, function, status);
}

template <typename Call>
RM_STATUS askDriver(const char* entryPoint, const char* function, HBA_NAME port, Required required, Call call)
{
    return underSemaphore(entryPoint, port, required, call, [&](uint32_t code) {
        traceAnswer(entryPoint, function, code);
        return mapDhchapStatus(code);
    });
}

NqdWwn byValue(HBA_NAME name)
{
    return std::bit_cast<NqdWwn>(name);
}

// The caller's records go to the driver untouched.
template <typename DriverRecord, typename Record>
DriverRecord* as(Record* record)
{
    static_assert(sizeof(DriverRecord) == sizeof(Record));
    static_assert(alignof(DriverRecord) == alignof(Record));
    return reinterpret_cast<DriverRecord*>(record);
}

} // namespace

RM_STATUS LRM_GetAuthenticationConfig(HBA_NAME port, RM_DHCHAP_CONFIG* config)
{
    return askDriver(__func__, "NQD_GetAuthConfig", port, {config},
                     [&](uint32_t board) { return NQD_GetAuthConfig(board, as<NqdAuthConfig>(config)); });
}

RM_STATUS LRM_SetAuthenticationConfig(HBA_NAME port, const RM_DHCHAP_CONFIG* config, const RM_DHCHAP_PASSWORD* password)
{
    return askDriver(__func__, "NQD_SetAuthConfig", port, {config}, [&](uint32_t board) {
        return NQD_SetAuthConfig(board, as<const NqdAuthConfig>(config), as<const NqdAuthPassword>(password));
    });
}

RM_STATUS LRM_DeleteAuthenticationConfig(HBA_NAME port, HBA_NAME peer, const RM_DHCHAP_PASSWORD* password)
{
    return askDriver(__func__, "NQD_DeleteAuthConfig", port, {}, [&](uint32_t board) {
        return NQD_DeleteAuthConfig(board, byValue(port), byValue(peer), as<const NqdAuthPassword>(password));
    });
}

RM_STATUS LRM_InitiateAuthentication(HBA_NAME port, HBA_NAME peer)
{
    return askDriver(__func__, "NQD_InitiateAuthentication", port, {},
                     [&](uint32_t board) { return NQD_InitiateAuthentication(board, byValue(port), byValue(peer)); });
}

RM_STATUS LRM_SetAuthenticationPassWord(HBA_NAME port, const RM_DHCHAP_PASSWORD* password)
{
    return askDriver(__func__, "NQD_SetAuthPassword", port, {password},
                     [&](uint32_t board) { return NQD_SetAuthPassword(board, as<const NqdAuthPassword>(password)); });
}

RM_STATUS LRM_GetAuthenticationPassWord(HBA_NAME port, RM_DHCHAP_PASSWORD* password)
{
    const RM_STATUS status = askDriver(__func__, "NQD_GetAuthPassword", port, {password}, [&](uint32_t board) {
        return NQD_GetAuthPassword(board, as<NqdAuthPassword>(password));
    });
    const bool hasNone = status == RM_STATUS_OK && password->local.kind == RM_DHCHAP_PASSWORD_NONE &&
                         password->remote.kind == RM_DHCHAP_PASSWORD_NONE;
    return hasNone ? RM_STATUS_AUTH_NOT_CONFIGURED : status;
}

RM_STATUS LRM_GetAuthenticationState(HBA_NAME port, RM_DHCHAP_STATE* state)
{
    const char* const entryPoint = __func__;
    const auto call = [&](uint32_t board) { return NQD_GetAuthStatus(board, as<NqdAuthStatus>(state)); };
    return underSemaphore(entryPoint, port, {state}, call, [&](uint32_t code) {
        traceAnswer(entryPoint, "NQD_GetAuthStatus", code);
        trace(Log::Security, "\n%s: auth state = %d, failure reason = %d, local and remote = %d and %d.", entryPoint,
              state->state, state->failureReason, (state->flags & RM_DHCHAP_LOCAL_DONE) != 0 ? 1 : 0,
              (state->flags & RM_DHCHAP_REMOTE_DONE) != 0 ? 1 : 0);
        return mapDhchapStatus(code);
    });
}

RM_STATUS LRM_GetAuthConfigList(HBA_NAME port, RM_DHCHAP_CONFIG_LIST* list)
{
    const char* const entryPoint = __func__;
    const auto call = [&](uint32_t board) {
        return NQD_GetAuthConfigList(board, byValue(port), as<NqdAuthConfigList>(list));
    };
    return underSemaphore(entryPoint, port, {list}, call, [&](uint32_t code) {
        const RM_STATUS status = mapDhchapStatus(code);
        traceAnswer(entryPoint, "NQD_GetAuthConfigList", status);
        trace(Log::Security, "\n%s: # of entries returned = %u.", entryPoint, list->count);
        return status;
    });
}
