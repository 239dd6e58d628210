// A connection that the server accepted, with the one request and the answers that it holds.
//
// Its next request is delivered only once the answers before it are written. So a peer that does not read its answers
// holds its own connection and nothing else: its reads pause once the read buffer is full, the kernel keeps little of
// what it does not read, little may wait behind its unwritten answer, and that answer is given up, with the
// connection, when it makes no progress within the time-out. A peer that stops in the middle of a frame is given up
// after the same time.
#pragma once

#include "remote/oob/frame_stream.h"
#include "remote/oob/socket_watcher.h"

namespace rized::oob {

class ServerConnection final : public FrameStream {
public:
    struct Request {
        uint32_t tag = 0;
        uint32_t length = 0;
        Bytes payload; // never empty, so that the daemon gets a valid pointer even for a length of 0
    };

    ServerConnection(uint32_t handle, size_t slot, Descriptor accepted, const RM_IP_INFO& peer,
                     const SocketWatcher& readWatcher, const SocketWatcher& writeWatcher);

    // Reads what the watcher reported.
    void receive();

    // A complete request, while no answer waits to be written.
    bool hasRequest() const { return request_ && complete_ && !delivering_ && !isWriting(); }

    // The request goes on counting, and keeps the record in its slot, until endDelivery().
    Request beginDelivery();
    void endDelivery()
    {
        delivering_ = false;
        lastUsed_ = clock::now();
    }

    bool isObsolete() const { return !isConnected() && !delivering_; }

    // Takes up the request that had to stay in the read buffer while another was held, or for want of memory.
    void resumeParsing() { parse(); }

    // A request waits for memory, or a watch was refused, so that only trying again moves the connection on.
    bool isHeldBack() const { return isConnected() && (short_ || !watchesSet_); }

    // Writes the frame at once, as far as the socket takes it, when nothing is being written; otherwise it waits behind
    // what is. It answers the delivered request of the same tag. RM_STATUS_OK, or why not.
    RM_STATUS answer(uint32_t tag, Bytes frame);

    // Ends the connection when its answer has not moved on, or its peer has left a frame unfinished, for the time-out.
    // True when it did.
    bool endIfStalled();

    // Neither a request nor an answer is under way, so that ending it loses nobody's work; since when. An answer is
    // under way from its request's delivery until it is written, or until the daemon's time to answer has passed,
    // though the daemon may answer from another thread once its callback has returned. A request is under way while
    // its frame keeps coming, within a minute of its header. Only these count as use: bytes that make none, or a frame
    // that stalls, cost the peer nothing and would let it keep its own connections younger than everybody else's.
    bool isIdle(clock::Instant now) const { return isQuiet() && !owesAnswer(now) && !isArriving(now); }
    clock::Instant idleSince() const { return std::max(lastUsed_, lastProgress()); }
    // Its peer has closed or reset it, though the reader may not have seen it yet.
    bool isAbandoned() const { return isConnected() && hasHungUp(socket()); }

    void updateWatches() override;

private:
    // Nothing that the server holds is under way: no request to deliver, none delivering, and no answer to write.
    bool isQuiet() const { return !complete_ && !delivering_ && !isWriting(); }
    bool owesAnswer(clock::Instant now) const;
    bool isArriving(clock::Instant now) const;

    // A frame has begun to arrive, and the rest is the peer's to send.
    bool awaitsThePeer();

    // A frame that is cut short leaves the peer's stream out of step, and nobody waits for the status.
    bool endsOn(RM_STATUS status) const override { return status != RM_STATUS_OK; }

    bool onHeader(FrameHeader header) override;
    void onPayloadComplete() override { complete_ = true; }
    void onWriteEnd(RM_STATUS status) override;
    void onEnd(RM_STATUS status) override;

    Watch readWatch_;
    Watch writeWatch_;
    std::optional<Request> request_; // arriving, or complete
    bool complete_ = false;
    bool delivering_ = false;
    Bytes waiting_;            // the frames behind those being written, which go out together once those are done
    clock::Instant lastHeard_; // when the peer last sent anything, or connected
    clock::Instant lastUsed_;  // when a request was last delivered, or the peer connected
    // The delivered requests whose answers have not been given, the oldest first. A peer may send its next request
    // before it has the answer to the one before, and the daemon may answer that one later, from another thread.
    struct Owed {
        uint32_t tag;
        clock::Instant since;
    };
    std::vector<Owed> owed_;
    clock::Instant headerCame_; // of the request that is arriving
    bool short_ = false;        // a request waits in the read buffer for memory
    bool watchesSet_ = true;
};

} // namespace rized::oob
