// A connection that the server accepted, with the one request and the answers that it holds.
//
// Its next request is delivered only once the answers before it are written. So a peer that does not read its answers
// holds its own connection and nothing else: its reads pause once the read buffer is full, little may wait behind its
// unwritten answer, and that answer is given up, with the connection, when it makes no progress within the time-out.
#pragma once

#include "remote/oob/connection.h"
#include "remote/oob/socket_watcher.h"

#include <deque>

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

    // A complete request, while no answer waits to be written.
    bool hasRequest() const { return request_ && complete_ && !delivering_ && !hasAnswer(); }

    // The request goes on counting, and keeps the record in its slot, until endDelivery().
    Request beginDelivery();
    void endDelivery() { delivering_ = false; }

    bool isObsolete() const { return !isConnected() && !delivering_; }

    // Takes up the request that had to stay in the read buffer while another was held, or for want of memory.
    void resumeParsing() { parse(); }

    // A request waits for memory, or a watch was refused, so that only trying again moves the connection on.
    bool isHeldBack() const { return isConnected() && (short_ || !watchesSet_); }

    // RM_STATUS_OOB_QUEUED, or why not. The frame belongs to the connection from then on.
    RM_STATUS queueAnswer(Bytes frame);
    bool canStartAnswer() const { return !answers_.empty() && !isWriting(); }
    // Starts the oldest answer. False when there was none to start.
    bool startAnswer();

    // Ends the connection when its answer has not moved on within the time-out. True when it did.
    bool endIfStalled();

    void updateWatches() override;

private:
    bool hasAnswer() const { return !answers_.empty() || isWriting(); }
    // The frames queued behind the one being written, or behind the first queued while none is.
    size_t bytesBehindOldest() const;

    // A frame that is cut short leaves the peer's stream out of step, and nobody waits for the status.
    bool endsOn(RM_STATUS status) const override { return status != RM_STATUS_OK; }

    bool onHeader(FrameHeader header) override;
    void onPayloadComplete() override { complete_ = true; }
    void onWritten(Item& item) override { item.finish(RM_STATUS_OK); }
    void onEnd(RM_STATUS status) override;
    size_t itemsHeld() const override;

    Watch readWatch_;
    Watch writeWatch_;
    std::optional<Request> request_; // arriving, or complete
    bool complete_ = false;
    bool delivering_ = false;
    std::deque<Bytes> answers_; // queued, and not yet started: one for each request, unless the daemon sends more
    size_t queuedBytes_ = 0;    // in `answers_`
    bool short_ = false;        // a request waits in the read buffer for memory
    bool watchesSet_ = true;
};

} // namespace rized::oob
