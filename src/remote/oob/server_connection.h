// A connection that the server accepted, with the requests that wait for the daemon.
#pragma once

#include "remote/oob/connection.h"
#include "remote/oob/socket_watcher.h"

#include <list>

namespace rized::oob {

class ServerConnection final : public Connection {
public:
    struct Request {
        uint32_t tag = 0;
        uint32_t length = 0;
        Bytes payload; // never empty, so that the daemon gets a valid pointer even for a length of 0
    };

    ServerConnection(uint32_t handle, Descriptor accepted, const RM_IP_INFO& peer, const SocketWatcher& readWatcher,
                     const SocketWatcher& writeWatcher);

    bool hasRequest() const { return !waiting_.empty(); }

    // The oldest request goes on counting as an item, and keeps the record in its slot, until endDelivery().
    Request beginDelivery();
    void endDelivery() { delivering_ = false; }

    bool isObsolete() const { return !isConnected() && !delivering_; }

    // Takes up the requests that had to stay in the read buffer for want of an item or of memory.
    void resumeParsing() { parse(); }

    // A request is held back, or a watch was refused, so that only trying again moves the connection on.
    bool isHeldBack() const { return isConnected() && (headerRefused_ || !watchesSet_); }

    void updateWatches() override;

private:
    bool onHeader(FrameHeader header) override;
    void onPayloadComplete() override { waiting_.splice(waiting_.end(), arriving_); }
    void onWritten(Item& item) override { item.finish(RM_STATUS_OK); }
    void onEnd(RM_STATUS status) override;
    size_t itemsHeld() const override { return arriving_.size() + waiting_.size() + (delivering_ ? 1 : 0); }

    Watch readWatch_;
    Watch writeWatch_;
    std::list<Request> arriving_; // at most one
    std::list<Request> waiting_;
    bool delivering_ = false;
    bool headerRefused_ = false; // it stays in the read buffer
    bool watchesSet_ = true;
};

} // namespace rized::oob
