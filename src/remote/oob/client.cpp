// The client side of the TCP transport. A send thread starts the writes; a select thread completes them, reads the
// responses and watches the deadlines. While no request is outstanding both sleep until they are woken, so that a
// process that has started the transport and holds idle connections costs nothing.
#include "remote/oob/client.h"

#include "base/scope_exit.h"
#include "remote/oob/connection_table.h"

namespace rized::oob {
namespace {

/// The connections that one client process may hold open at once.
constexpr size_t kMaxConnections = 32;

class ClientConnection final : public Connection {
public:
    ClientConnection(uint32_t handle, size_t slot, Descriptor connected, const RM_IP_INFO& peer,
                     const SocketWatcher& watcher)
        : Connection{handle, slot, std::move(connected), peer}, watch_{watcher, socket(), slot}
    {
        awaited_.reserve(kItemsPerConnection);
    }

    void withdraw(const Item& item) override
    {
        Connection::withdraw(item);
        std::erase(awaited_, &item);
        if (current_ == &item) {
            current_ = nullptr;
            parser().abandon();
        }
    }

    void updateWatches() override { watch_.set({.readable = isConnected(), .writable = isWriting()}); }

    // A peer that has closed its side will answer nothing more, so no request is begun on its connection. The select
    // thread reads that close soon and ends the connection, and the requests then fail as never sent, which lets
    // their callers send them again on another. (A server closes a connection that has lain idle.)
    bool startRequest()
    {
        if (canWriteNext() && hasHungUp())
            return false;
        return writeNext();
    }

    // A response cut short by its time-out, or a request that times out while the stream still drops what came before
    // it, leaves the rest of a frame to come, which may declare anything up to 4 GiB: the connection is closed, so
    // that no later request waits behind those bytes. So is one that holds the start of a header when the last request
    // still awaited times out, as that header would take its end from the next request's response; while another is
    // awaited, the header may well be the start of its response. The other requests on it then fail as on any lost
    // connection.
    void expireOverdue()
    {
        bool expired = false;
        bool cutShort = false;
        const auto isOverdue = [](const Item* item) { return item->isOverdue(); };
        for (auto late = std::ranges::find_if(awaited_, isOverdue); late != awaited_.end();
             late = std::ranges::find_if(awaited_, isOverdue)) {
            expired = true;
            cutShort = cutShort || *late == current_ || parser().isDropping();
            finish(**late, RM_STATUS_OOB_TIMED_OUT);
        }
        if (cutShort || (expired && awaited_.empty() && parser().holdsBytes()))
            end(RM_STATUS_OOB_CONNECTION_LOST);
    }

    // The peer has closed its side, or the socket has failed, as far as the kernel knows now.
    bool hasHungUp() const { return oob::hasHungUp(socket()); }

private:
    void finish(Item& item, RM_STATUS status)
    {
        withdraw(item);
        item.finish(status);
    }

    bool onHeader(FrameHeader header) override
    {
        const auto request = std::ranges::find_if(awaited_, [&](const Item* item) { return item->tag == header.tag; });
        if (request == awaited_.end()) {
            parser().skip(header);
            return true;
        }
        current_ = *request;
        current_->responseLength = header.length;
        parser().accept(header, current_->response);
        return true;
    }

    void onPayloadComplete() override { finish(*current_, RM_STATUS_OK); }

    void onWritten(Item& item) override
    {
        if (item.isOverdue())
            item.finish(RM_STATUS_OOB_TIMED_OUT);
        else
            awaited_.push_back(&item);
    }

    void onClose(RM_STATUS status) override
    {
        while (!awaited_.empty())
            finish(*awaited_.front(), status);
        watch_.set({});
    }

    size_t itemsHeld() const override { return awaited_.size(); }

    Watch watch_;
    std::vector<Item*> awaited_; // written, and not yet answered in full
    Item* current_ = nullptr;    // the one whose response is arriving
};

class Client {
public:
    ~Client() { stop(); }

    RM_STATUS start()
    {
        const std::lock_guard lock{lifecycle_};
        if (table_.isOpen())
            return RM_STATUS_OOB_ALREADY_STARTED;
        if (!watcher_.open())
            return RM_STATUS_OOB_SOCKET_FAILED;
        if (!sender_.start([this] { sendPass(); }) || !selector_.start([this] { selectPass(); })) {
            release();
            return RM_STATUS_OOB_THREAD_FAILED;
        }
        nextTag_ = 0;
        table_.open();
        return RM_STATUS_OK;
    }

    RM_STATUS stop()
    {
        const std::lock_guard lock{lifecycle_};
        if (!table_.isOpen())
            return RM_STATUS_OOB_NOT_STARTED;
        release();
        return RM_STATUS_OK;
    }

    RM_STATUS open(uint32_t& handle, const RM_IP_INFO& remote, uint16_t localPort)
    {
        if (!table_.isOpen())
            return RM_STATUS_OOB_NOT_STARTED;
        if (table_.isFull())
            return RM_STATUS_OOB_TABLE_FULL;
        Descriptor socket;
        if (const RM_STATUS status = connectSocket(remote, localPort, socket); status != RM_STATUS_OK)
            return status;
        return table_.add(handle, std::move(socket), remote, watcher_);
    }

    bool isUsable(uint32_t handle)
    {
        bool usable = false;
        table_.withHandle(handle, [&](Table::Entry& connection) {
            usable = connection->isConnected() && !connection->hasHungUp();
            return RM_STATUS_OK;
        });
        return usable;
    }

    RM_STATUS close(uint32_t handle)
    {
        if (!table_.isOpen())
            return RM_STATUS_OOB_NOT_STARTED;
        return table_.withHandle(handle, [](Table::Entry& connection) {
            connection->end(RM_STATUS_OOB_CONNECTION_CLOSING);
            connection.reset();
            return RM_STATUS_OK;
        });
    }

    // A refused request takes no tag.
    RM_STATUS send(uint32_t handle, Item& request)
    {
        bool queued = false;
        const ScopeExit settled{[&] {
            if (queued)
                --outstanding_;
        }};
        return table_.transfer(handle, request, sender_, [&](Item& item) {
            item.tag = nextTag_++;
            queued = true;
            // The select thread may be in a wait that began while nothing was outstanding, and would outlast the
            // deadline. This runs under the slot lock, which stop() takes before it closes the watcher.
            if (outstanding_++ == 0)
                selector_.wake();
        });
    }

private:
    using Table = ConnectionTable<ClientConnection, kMaxConnections>;

    void release()
    {
        table_.close();
        stopWorkers({&sender_, &selector_});
        table_.clear();
        watcher_.close();
    }

    // Passes come at the shorter interval only while requests are outstanding, because only then do deadlines run.
    std::chrono::milliseconds passInterval() const { return outstanding_ > 0 ? kPassInterval : kIdleInterval; }

    // Every request that it can start wakes it: when it is queued, and when the write before it ends.
    void sendPass()
    {
        sender_.rest(passInterval());
        table_.forEach([&](Table::Entry& connection) {
            if (connection->startRequest() && connection->canWriteNext())
                sender_.wake();
        });
    }

    void selectPass()
    {
        const ReadySlots ready = watcher_.wait(passInterval());
        table_.forEach([&](Table::Entry& connection) {
            connection->expireOverdue();
            if (ready[connection->slot()]) {
                connection->read();
                connection->continueWrite();
                if (connection->canWriteNext())
                    sender_.wake();
            }
            connection->updateWatches();
        });
    }

    std::mutex lifecycle_; // held by start and stop
    SocketWatcher watcher_;
    Table table_;
    std::atomic<uint32_t> nextTag_{0};
    std::atomic<size_t> outstanding_{0}; // queued, and not yet returned to their callers
    Worker sender_;
    Worker selector_{watcher_};
};

Client client;

} // namespace

RM_STATUS TvnOBTcpSockInit()
{
    return client.start();
}

RM_STATUS TvnOBTcpSockUninit()
{
    return client.stop();
}

RM_STATUS TvnOBTcpSockOpenRemoteHost(uint32_t& handle, const RM_IP_INFO& remote, uint16_t localPort)
{
    return client.open(handle, remote, localPort);
}

RM_STATUS TvnOBTcpSockCloseRemoteHost(uint32_t handle)
{
    return client.close(handle);
}

bool isUsable(uint32_t handle)
{
    return client.isUsable(handle);
}

Reply TvnOBTcpSockSendReq(uint32_t handle, ByteView request, ByteSpan responseRoom, uint32_t timeoutSeconds)
{
    Item item{request, timeoutSeconds};
    item.response = responseRoom;
    const RM_STATUS status = client.send(handle, item);
    return {.status = status, .length = status == RM_STATUS_OK ? item.responseLength : 0, .hasLeft = item.hasLeft};
}

} // namespace rized::oob
