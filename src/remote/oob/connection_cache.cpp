// The client's exported calls, and the cache that saves them a TCP connect for every command.
#include "frame/guarded.h"
#include "remote/addresses/ip_address.h"
#include "remote/oob/client.h"

#include <rized/out_of_band.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace rized::oob {
namespace {

// Its lock comes before the transport's locks, and is never held during a connect.
class ConnectionCache {
public:
    RM_STATUS open(uint32_t& handle, const RM_IP_INFO& remote, uint16_t localPort, bool forceNew)
    {
        if (!isEnabled())
            return TvnOBTcpSockOpenRemoteHost(handle, remote, localPort);

        handle = 0;
        const Destination destination{remote, localPort};
        if (forceNew)
            dropFree(destination);
        else if (take(destination, handle))
            return RM_STATUS_OK;

        const RM_STATUS status = TvnOBTcpSockOpenRemoteHost(handle, remote, localPort);
        if (status == RM_STATUS_OK)
            guardedVoid([&] { add(destination, handle); }); // without memory the connection just stays uncached
        return status;
    }

    RM_STATUS release(uint32_t handle) { return giveBack(handle) ? RM_STATUS_OK : TvnOBTcpSockCloseRemoteHost(handle); }

    uint32_t control(uint32_t word)
    {
        if (word == RM_OOB_CACHE_QUERY)
            return control_;
        const uint32_t previous = control_.exchange(word & ~RM_OOB_CACHE_FLUSH);
        if ((word & RM_OOB_CACHE_FLUSH) != 0 || (word & RM_OOB_CACHE_ENABLED) == 0)
            closeWhere([](const Entry& entry) { return !entry.inUse; });
        return previous;
    }

    void closeAll()
    {
        closeWhere([](const Entry&) { return true; });
    }

private:
    static constexpr size_t kCapacity = 16;

    struct Destination {
        RM_IP_INFO remote;
        uint16_t localPort;

        bool operator==(const Destination& other) const
        {
            return localPort == other.localPort && isSameEndpoint(remote, other.remote);
        }
    };

    struct Entry {
        Destination destination;
        uint32_t handle;
        bool inUse;
    };

    using Position = std::vector<Entry>::iterator;

    bool isEnabled() const { return (control_ & RM_OOB_CACHE_ENABLED) != 0; }

    // A free connection whose server has closed it, as a server does with one that lies idle, would only fail its
    // next request, so it is closed here and the caller gets a new one.
    bool take(const Destination& destination, uint32_t& handle)
    {
        const std::lock_guard lock{mutex_};
        auto entry = std::ranges::find(entries_, destination, &Entry::destination);
        while (entry != entries_.end() && !entry->inUse && !isUsable(entry->handle)) {
            close(entry);
            entry = std::ranges::find(entries_, destination, &Entry::destination);
        }
        if (entry == entries_.end() || entry->inUse)
            return false;
        entry->inUse = true;
        handle = entry->handle;
        std::rotate(entries_.begin(), entry, entry + 1);
        return true;
    }

    void dropFree(const Destination& destination)
    {
        const std::lock_guard lock{mutex_};
        const auto found = std::ranges::find_if(
            entries_, [&](const Entry& entry) { return !entry.inUse && entry.destination == destination; });
        if (found != entries_.end())
            close(found);
    }

    void add(const Destination& destination, uint32_t handle)
    {
        const std::lock_guard lock{mutex_};
        if (!entries_.empty() && entries_.front().inUse && entries_.front().destination == destination)
            return;
        if (entries_.size() == kCapacity) {
            if (entries_.back().inUse)
                return;
            close(entries_.end() - 1);
        }
        entries_.insert(entries_.begin(), {destination, handle, true});
    }

    // False when the cache does not keep the connection.
    bool giveBack(uint32_t handle)
    {
        const std::lock_guard lock{mutex_};
        const auto entry = std::ranges::find(entries_, handle, &Entry::handle);
        if (entry == entries_.end())
            return false;
        if (!isEnabled()) {
            entries_.erase(entry);
            return false;
        }
        entry->inUse = false;
        std::rotate(entry, entry + 1, std::ranges::find(entry + 1, entries_.end(), false, &Entry::inUse));
        return true;
    }

    void closeWhere(bool (*condition)(const Entry&))
    {
        const std::lock_guard lock{mutex_};
        for (auto entry = entries_.begin(); entry != entries_.end();)
            entry = condition(*entry) ? close(entry) : entry + 1;
    }

    Position close(Position entry)
    {
        TvnOBTcpSockCloseRemoteHost(entry->handle);
        return entries_.erase(entry);
    }

    std::atomic<uint32_t> control_{RM_OOB_CACHE_ENABLED};
    std::mutex mutex_;
    std::vector<Entry> entries_; // those in use, then the free ones, the one given back longest ago last
};

ConnectionCache cache;

} // namespace
} // namespace rized::oob

using namespace rized;

RM_STATUS OOB_TvnOBTcpSockInit()
{
    return guarded(oob::TvnOBTcpSockInit);
}

RM_STATUS OOB_TvnOBTcpSockUninit()
{
    return guarded([] {
        oob::cache.closeAll();
        return oob::TvnOBTcpSockUninit();
    });
}

RM_STATUS OOB_TvnOBTcpSockOpenRemoteHost(uint32_t* connection, RM_IP_INFO remote, uint32_t localPort, uint32_t forceNew)
{
    if (connection == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded(
        [&] { return oob::cache.open(*connection, remote, static_cast<uint16_t>(localPort), forceNew != 0); });
}

RM_STATUS OOB_TvnOBTcpSockCloseRemoteHost(uint32_t connection)
{
    return guarded([&] { return oob::cache.release(connection); });
}

uint32_t OOB_TvnOBTcpSockOpenCacheControl(uint32_t control)
{
    return guardedOr(uint32_t{0}, [&] { return oob::cache.control(control); });
}

RM_STATUS OOB_SendMgmtCommand(uint32_t connection, void* /*context*/, const void* request, uint32_t requestLength,
                              void* response, uint32_t* responseLength, uint32_t timeoutSeconds)
{
    if (responseLength == nullptr || missingBuffer(request, requestLength) || missingBuffer(response, *responseLength))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        const oob::Reply reply =
            oob::TvnOBTcpSockSendReq(connection, {static_cast<const uint8_t*>(request), requestLength},
                                     {static_cast<uint8_t*>(response), *responseLength}, timeoutSeconds);
        *responseLength = reply.length;
        return reply.status;
    });
}
