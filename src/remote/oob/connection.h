// A connection of the client: a frame stream with the queue of the requests that its callers wait to see written.
//
// Nothing here locks. Every call needs the lock of the connection's slot, which also guards the items in its queues.
#pragma once

#include "base/clock.h"
#include "remote/oob/frame_stream.h"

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

class Connection : public FrameStream {
public:
    Connection(uint32_t handle, size_t slot, Descriptor socket, const RM_IP_INFO& peer);

    // RM_STATUS_OOB_QUEUED, or why not.
    RM_STATUS enqueue(Item& item);

    // After this the connection no longer knows the item. A frame that is partly written is still completed.
    virtual void withdraw(const Item& item);

    // Takes the first queued item when no frame is being written. False when there was none to take.
    bool writeNext();
    bool canWriteNext() const { return !isWriting() && !sendQueue_.empty(); }

protected:
    bool hasFreeItem() const { return sendQueue_.size() + (isWriting() ? 1 : 0) + itemsHeld() < kItemsPerConnection; }

    virtual void onWritten(Item& item) = 0;
    // Gives up the items outside the send queue and stops watching the socket.
    virtual void onClose(RM_STATUS status) = 0;
    // The number of items outside the send queue.
    virtual size_t itemsHeld() const = 0;

private:
    void onSent() override;
    void onWriteEnd(RM_STATUS status) override;
    void onEnd(RM_STATUS status) override;

    std::vector<Item*> sendQueue_;
    Item* writing_ = nullptr; // the item of the bytes being written; null also when it was withdrawn
};

} // namespace rized::oob
