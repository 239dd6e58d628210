// The server side of the TCP transport. Two threads accept, one reads and watches the time-outs, one hands the requests
// to the daemon and one completes the writes that the sockets did not take at once.
#include "frame/guarded.h"
#include "frame/log.h"
#include "remote/oob/connection_table.h"
#include "remote/oob/served_peer.h"
#include "remote/oob/server_connection.h"

#include <rized/out_of_band.h>

namespace rized::oob {
namespace {

constexpr size_t kMaxConnections = 30;
constexpr uint32_t kLastReservedPort = 1023;
constexpr auto kListenInterval = 20ms;
constexpr auto kRedeliveryPause = 20ms;
constexpr int kMaxDeliveries = 3;

class Server {
public:
    ~Server() { stop(); }

    RM_STATUS start(uint16_t port, RM_OOB_RECEIVE_CALLBACK callback)
    {
        const std::lock_guard lock{lifecycle_};
        callback_ = callback;
        if (table_.isOpen())
            return RM_STATUS_OOB_ALREADY_STARTED;

        const RM_STATUS status = startIpv4(port);
        if (status == RM_STATUS_OK)
            startIpv6(port);
        else
            release();
        return status;
    }

    void stop()
    {
        const std::lock_guard lock{lifecycle_};
        if (table_.isOpen())
            release();
    }

    // Writes what the socket takes of the answer, and leaves the rest to the selector, so that the daemon never waits
    // for a peer to read.
    RM_STATUS respond(uint32_t handle, uint32_t tag, ByteView response)
    {
        if (!table_.isOpen())
            return RM_STATUS_OOB_NOT_STARTED;
        Bytes frame;
        try {
            frame = encodeFrame(tag, response);
        } catch (const std::bad_alloc&) {
            return RM_STATUS_OOB_NO_MEMORY;
        }
        return table_.withHandle(handle, [&](Table::Entry& connection) {
            const RM_STATUS status = connection->answer(tag, std::move(frame));
            settleElsewhere(connection);
            return status;
        });
    }

    RM_STATUS peerOf(uint32_t handle, RM_IP_INFO& peer)
    {
        return table_.withHandle(handle, [&](Table::Entry& connection) {
            peer = connection->peer();
            return RM_STATUS_OK;
        });
    }

private:
    using Table = ConnectionTable<ServerConnection, kMaxConnections>;

    // Its thread sleeps in the watcher until a peer or a stop comes.
    struct Listener {
        Descriptor socket;
        SocketWatcher watcher;
        std::optional<Watch> watch; // one for each socket, as a watch knows only what it last asked for
        Worker worker{watcher};
    };

    RM_STATUS startIpv4(uint16_t port)
    {
        const ListenResult result = openListener(Family::Ipv4, port, ipv4_.socket);
        if (result == ListenResult::BindFailed)
            return RM_STATUS_OOB_BIND_FAILED;
        if (result != ListenResult::Listening || !watchListener(ipv4_) || !readWatcher_.open() || !writeWatcher_.open())
            return RM_STATUS_OOB_SOCKET_FAILED;
        table_.open();
        const bool started = reader_.start([this] { readPass(); }) && deliverer_.start([this] { deliveryPass(); }) &&
                             selector_.start([this] { selectPass(); }) &&
                             ipv4_.worker.start([this] { listenPass(ipv4_); });
        return started ? RM_STATUS_OK : RM_STATUS_OOB_THREAD_FAILED;
    }

    // A host without IPv6 is served over IPv4 alone.
    void startIpv6(uint16_t port)
    {
        const ListenResult result = openListener(Family::Ipv6, port, ipv6_.socket);
        if (result == ListenResult::NoSocket)
            traceLine(Log::Error, "StartServer_IPv6: IPv6 socket open failed!");
        else if (result == ListenResult::BindFailed)
            traceLine(Log::Error, "StartServer_IPv6: bind IPv6 socket failed!");
        else if (result == ListenResult::ListenFailed)
            traceLine(Log::Error, "StartServer_IPv6: enable listen on IPv6 socket failed!");
        else if (!watchListener(ipv6_) || !ipv6_.worker.start([this] { listenPass(ipv6_); }))
            closeListener(ipv6_);
    }

    static bool watchListener(Listener& listener)
    {
        if (!listener.watcher.open())
            return false;
        listener.watch.emplace(listener.watcher, listener.socket, 0);
        return listener.watch->set({.readable = true});
    }

    static void closeListener(Listener& listener)
    {
        listener.watch.reset();
        listener.socket.close();
        listener.watcher.close();
    }

    void release()
    {
        table_.close();
        stopWorkers({&ipv6_.worker, &ipv4_.worker, &reader_, &deliverer_, &selector_});
        table_.clear();
        closeListener(ipv4_);
        closeListener(ipv6_);
        readWatcher_.close();
        writeWatcher_.close();
    }

    void listenPass(Listener& listener)
    {
        if (listener.watcher.wait(kIdleInterval).none())
            return;
        RM_IP_INFO peer{};
        Descriptor socket = acceptPeer(listener.socket, peer);
        if (!socket) {
            // Out of descriptors the listener stays readable, and trying again at once would only burn a core.
            listener.worker.rest(kListenInterval);
            return;
        }
        // Both listeners make room, so each takes the slot that it freed before the other can.
        const std::lock_guard admitting{admission_};
        if (table_.isFull())
            endLongestIdle();
        uint32_t handle = 0;
        table_.add(handle, std::move(socket), peer, readWatcher_, writeWatcher_); // a full table closes the socket
    }

    // Makes room for a new connection. One that its peer has already closed or reset has nothing to lose, and is
    // taken first: a peer that connects and resets faster than the reader ends those connections would otherwise
    // close the idle ones of other hosts. Then a peer that holds a slot without a request or an answer under way has
    // the least to lose, and one whose connection lay idle longest the least of all; the library's own client opens
    // a cached connection again when it finds it closed.
    // The reader may free slots meanwhile, and only the listeners fill them, one at a time: so a slot that is found
    // empty is room enough, and nobody's connection is ended for it.
    void endLongestIdle()
    {
        std::optional<size_t> chosen;
        clock::Instant since;
        bool abandoned = false;
        size_t occupied = 0;
        const clock::Instant now = clock::now();
        for (size_t slot = 0; slot < kMaxConnections && !abandoned; ++slot) {
            table_.withSlot(slot, [&](Table::Entry& connection) {
                ++occupied;
                if (!connection->isIdle(now))
                    return;
                abandoned = connection->isAbandoned();
                if (abandoned || !chosen || connection->idleSince() < since) {
                    chosen = slot;
                    since = connection->idleSince();
                }
            });
        }
        if (!chosen || (!abandoned && occupied < kMaxConnections))
            return;
        table_.withSlot(*chosen, [&](Table::Entry& connection) {
            if (connection->isIdle(clock::now()))
                connection->end(RM_STATUS_OOB_CONNECTION_CLOSING);
            settle(connection);
        });
    }

    // Ends every visit that may have lost the connection, completed a request or written an answer. True when the
    // connection is held back, and so needs the reader's passes to come at the shorter interval.
    bool settle(Table::Entry& connection)
    {
        connection->resumeParsing();
        if (connection->hasRequest())
            deliverer_.wake();
        const bool heldBack = connection->isHeldBack();
        if (connection->isObsolete())
            connection.reset();
        return heldBack;
    }

    // The other threads wake the reader for a connection that they left held back.
    void settleElsewhere(Table::Entry& connection)
    {
        if (settle(connection))
            reader_.wake();
    }

    // Its pass also tries again what was held back, so it comes at the shorter interval while anything is. The
    // time-outs are counted in seconds, so the passes of an idle server are often enough to find a connection that
    // has stalled. Every pass visits every connection.
    void readPass()
    {
        const ReadySlots ready = readWatcher_.wait(retrying_ ? kPassInterval : kIdleInterval);
        bool retrying = false;
        table_.forEach([&](Table::Entry& connection) {
            if (ready[connection->slot()])
                connection->receive();
            connection->endIfStalled();
            retrying = settle(connection) || retrying;
        });
        retrying_ = retrying;
    }

    // Goes on with the writes whose sockets the watcher reports writable.
    void selectPass()
    {
        const ReadySlots ready = writeWatcher_.wait(kIdleInterval);
        table_.forEach([&](Table::Entry& connection) {
            if (ready[connection->slot()]) {
                connection->continueWrite();
                settleElsewhere(connection);
            }
        });
    }

    // One request of each connection. The daemon runs without any lock, so that it can respond from its callback. Every
    // request that can be delivered wakes it, in settle().
    void deliveryPass()
    {
        deliverer_.rest(kIdleInterval);
        for (size_t slot = 0; slot < kMaxConnections && deliverer_.isRunning(); ++slot) {
            std::optional<ServerConnection::Request> request;
            uint32_t handle = 0;
            RM_IP_INFO peer{};
            table_.withSlot(slot, [&](Table::Entry& connection) {
                handle = connection->handle();
                peer = connection->peer();
                if (connection->hasRequest())
                    request = connection->beginDelivery();
            });
            if (!request)
                continue;

            guardedVoid([&] { deliver(*request, handle, peer); });
            // By handle: a daemon that stopped and started the server from its callback finds the slot given anew.
            table_.withHandle(handle, [&](Table::Entry& connection) {
                connection->endDelivery();
                settleElsewhere(connection);
                return RM_STATUS_OK;
            });
        }
    }

    // The pause after each call that asks again, the last one's too, holds back the requests of every connection.
    void deliver(ServerConnection::Request& request, uint32_t handle, const RM_IP_INFO& peer)
    {
        const ServedPeer served{peer};
        for (int delivery = 1; delivery <= kMaxDeliveries; ++delivery) {
            if (callback_.load()(request.payload.data(), request.length, request.tag, handle) != RM_OOB_DELIVER_AGAIN)
                return;
            clock::sleepFor(delivery * kRedeliveryPause);
        }
    }

    std::mutex lifecycle_; // held by start and stop
    std::mutex admission_; // held by a listener from the count of the connections to the new one's place
    std::atomic<RM_OOB_RECEIVE_CALLBACK> callback_{nullptr};
    SocketWatcher readWatcher_;
    SocketWatcher writeWatcher_;
    Table table_;
    Listener ipv4_;
    Listener ipv6_;
    Worker reader_{readWatcher_};
    Worker deliverer_;
    Worker selector_{writeWatcher_};
    bool retrying_ = false; // the reader's own
};

Server server;

} // namespace
} // namespace rized::oob

using namespace rized;

RM_STATUS OOB_RegisterForCTEventsFunc(uint32_t port, uint16_t /*unused*/, RM_OOB_RECEIVE_CALLBACK callback,
                                      void* /*context*/, RM_STATUS* result)
{
    if (result == nullptr)
        return RM_STATUS_ERROR_ARG;
    *result = guarded([&] {
        const auto chosen = static_cast<uint16_t>(port <= oob::kLastReservedPort ? RM_OOB_DEFAULT_PORT : port);
        return callback == nullptr ? RM_STATUS_ERROR_ARG : oob::server.start(chosen, callback);
    });
    if (*result != RM_STATUS_OK)
        rm_printf("OOB Register for Events: TvnOBTcpSockStartServer() failed <%u>\n", *result);
    return RM_STATUS_OK;
}

RM_STATUS OOB_UnregisterForCTEventsFunc(uint32_t /*unused*/)
{
    guardedVoid([] { oob::server.stop(); });
    return RM_STATUS_OK;
}

RM_STATUS OOB_SendMgmtResponseCommandFunc(uint32_t /*unused*/, const void* response, uint32_t length, uint32_t tag,
                                          uint32_t connection)
{
    if (missingBuffer(response, length))
        return RM_STATUS_ERROR_ARG;
    const RM_STATUS status = guarded([&] {
        return oob::server.respond(connection, tag, {static_cast<const uint8_t*>(response), length});
    });
    // A callback that handed this status on would get its request, already carried out, a second time.
    return status == RM_STATUS_OOB_NO_MEMORY ? RM_STATUS_OOB_FAILED : status;
}

RM_STATUS OOB_GetConnIpAddress(uint32_t connection, RM_IP_INFO* address)
{
    if (address == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] { return oob::server.peerOf(connection, *address); });
}
