// Loading the key-manager client library, and its latched status.
#include "queries/key_manager/client.h"

#include "frame/log.h"

#include <dlfcn.h>

#include <atomic>
#include <cstring>

namespace rized {
namespace {

/// Never closed, so its entry points and texts stay valid until the process ends.
std::atomic<void*> gClientLibrary = nullptr;

std::atomic<int32_t> gLastTvnSecStatus = TVNSEC_OK;

/// Null when the library is not loaded or lacks the name.
void* findEntry(const char* name)
{
    void* const library = gClientLibrary;
    return library == nullptr ? nullptr : ::dlsym(library, name);
}

template <typename Function>
Function* findEntry(ClientEntry<Function> entry)
{
    return reinterpret_cast<Function*>(findEntry(entry.name));
}

RM_STATUS LoadTvnSecLibrary_Linux()
{
    void* const library = ::dlopen(TVNSEC_LIBRARY_PATH, RTLD_LAZY);
    if (library == nullptr)
        return RM_STATUS_ERROR;
    gClientLibrary = library;
    if (auto* const initialize = findEntry(TVNSEC_ENTRY(TvnSec_LibraryInitialize)))
        gLastTvnSecStatus = initialize();
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS admitOperation(const char* entryName, OperationKind kind, void*& address)
{
    const int32_t latched = gLastTvnSecStatus;
    if (latched != TVNSEC_OK && !(latched == TVNSEC_TOO_SMALL && kind == OperationKind::List))
        return static_cast<RM_STATUS>(latched);
    address = findEntry(entryName);
    return address == nullptr ? RM_STATUS_ERROR_TVNSEC_LOAD : RM_STATUS_OK;
}

void traceClientCall(const char* entryName)
{
    traceLine(Log::KeyManager, "Calling TvnSec%s: ", std::strchr(entryName, '_'));
}

RM_STATUS concludeClientCall(int32_t status, OperationKind kind)
{
    gLastTvnSecStatus = status;
    trace(Log::KeyManager, "eStatus=%d", status);
    if (status == TVNSEC_TOO_SMALL && kind == OperationKind::List)
        return RM_STATUS_ERROR_MORE_DATA;
    return status == TVNSEC_OK ? RM_STATUS_OK : RM_STATUS_ERROR_TVNSEC_FAILED;
}

uint32_t countAfterCall(RM_STATUS status, uint32_t reported, uint32_t room)
{
    if (status == RM_STATUS_ERROR_MORE_DATA)
        return reported;
    return status == RM_STATUS_OK ? std::min(reported, room) : 0;
}

} // namespace rized

using namespace rized;

RM_STATUS RM_LoadTvnSecLibrary()
{
    return guarded(LoadTvnSecLibrary_Linux);
}

RM_STATUS RM_CloseTvnSecLibrary()
{
    return guarded([] {
        if (auto* const close = findEntry(TVNSEC_ENTRY(TvnSec_LibraryClose)))
            gLastTvnSecStatus = close();
        return RM_STATUS_OK;
    });
}

const char* CRM_GetTvnSecErrorString()
{
    auto* const textOfStatus = findEntry(TVNSEC_ENTRY(TvnSec_GetErrorString));
    if (textOfStatus == nullptr)
        return "TvnSec library load failed";
    const int32_t status = gLastTvnSecStatus;
    return status == TVNSEC_INIT_FAILED ? "TvnSec library initialization failed."
                                        : guardedOr<const char*>("", [&] { return textOfStatus(status); });
}
