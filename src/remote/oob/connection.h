// What a TCP connection is on both sides: a socket, a frame parser and a queue of frames to write.
//
// Nothing here locks. Every call needs the lock of the connection's slot, which also guards the items in its queues.
#pragma once

#include "base/clock.h"
#include "remote/oob/framing.h"
#include "remote/oob/socket.h"

#include <condition_variable>

namespace rized::oob {

// The frames that one connection can hold at a time, in all its queues together.
inline constexpr size_t kItemsPerConnection = 20;

// A request or a response on its way out. It lives with the thread that waits for it; the queues only point at it.
struct Item {
    Item(ByteView content, uint32_t seconds)
        : payload{content}, timeoutSeconds{seconds}, deadline{clock::now() + std::chrono::seconds{seconds}}
    {
    }

    bool isOverdue() const { return clock::now() >= deadline; }

    void finish(RM_STATUS result)
    {
        status = result;
        finished.notify_one();
    }

    ByteView payload;
    uint32_t timeoutSeconds;
    clock::Instant deadline;
    uint32_t tag = 0;
    ByteSpan response;           // requests only
    uint32_t responseLength = 0; // as the peer gave it, so possibly more than `response` holds
    // Some of its frame was handed to the kernel. Until then the peer surely has not seen it, and a request that
    // failed may be sent again elsewhere without running twice.
    bool hasLeft = false;
    std::optional<RM_STATUS> status;
    std::condition_variable finished;
};

class Connection {
public:
    Connection(uint32_t handle, Descriptor socket, const RM_IP_INFO& peer);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    virtual ~Connection() = default;

    uint32_t handle() const { return handle_; }
    const RM_IP_INFO& peer() const { return peer_; }
    bool isConnected() const { return static_cast<bool>(socket_); }

    // RM_STATUS_OOB_QUEUED, or why not.
    RM_STATUS enqueue(Item& item);

    // After this the connection no longer knows the item. A frame that is partly written is still completed.
    virtual void withdraw(const Item& item);

    // Takes the first queued item when no frame is being written. False when there was none to take.
    bool startWrite();
    void continueWrite();
    bool canStartWrite() const { return !isWriting() && !sendQueue_.empty(); }

    // Reads what has arrived and parses it.
    void read();

    // Finishes every item with `status` and closes the socket.
    void end(RM_STATUS status);

    // Tells the watchers what the connection waits for at present.
    virtual void updateWatches() = 0;

protected:
    const Descriptor& socket() const { return socket_; }
    FrameParser& parser() { return parser_; }
    bool isWriting() const { return !frame_.empty(); }
    // When the frame being written began, or last moved on.
    clock::Instant lastProgress() const { return lastProgress_; }

    // Makes `frame` the one being written, while no other is. No caller waits for it unless startWrite() names one.
    void writeFrame(Bytes frame);

    // Whether a failed read or write ends the connection.
    virtual bool endsOn(RM_STATUS status) const { return isLoss(status); }
    bool hasFreeItem() const { return sendQueue_.size() + (isWriting() ? 1 : 0) + itemsHeld() < kItemsPerConnection; }

    // Offers the buffered frames to the two calls below.
    void parse();

    // Accepts or drops the frame through the parser, or returns false to leave it there for later.
    virtual bool onHeader(FrameHeader header) = 0;
    virtual void onPayloadComplete() = 0;
    virtual void onWritten(Item& item) = 0;
    // Gives up the items outside the send queue and stops watching the socket.
    virtual void onEnd(RM_STATUS status) = 0;
    // The number of items outside the send queue.
    virtual size_t itemsHeld() const = 0;

private:
    void finishWrite(RM_STATUS status);

    uint32_t handle_;
    Descriptor socket_;
    RM_IP_INFO peer_;
    FrameParser parser_;
    std::vector<Item*> sendQueue_;
    Item* writing_ = nullptr; // null also when the item of `frame_` was withdrawn
    Bytes frame_;
    size_t written_ = 0;
    clock::Instant lastProgress_;
};

} // namespace rized::oob
