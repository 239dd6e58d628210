// The queue of a client connection's requests, written one frame at a time.
#include "remote/oob/connection.h"

namespace rized::oob {

Connection::Connection(uint32_t handle, size_t slot, Descriptor socket, const RM_IP_INFO& peer)
    : FrameStream{handle, slot, std::move(socket), peer}
{
    sendQueue_.reserve(kItemsPerConnection);
}

RM_STATUS Connection::enqueue(Item& item)
{
    if (item.timeoutSeconds == 0)
        return RM_STATUS_OOB_TIMED_OUT;
    if (!isConnected())
        return RM_STATUS_OOB_CONNECTION_LOST;
    if (!hasFreeItem())
        return RM_STATUS_OOB_NO_FREE_ITEM;
    sendQueue_.push_back(&item);
    return RM_STATUS_OOB_QUEUED;
}

void Connection::withdraw(const Item& item)
{
    std::erase(sendQueue_, &item);
    if (writing_ == &item)
        writing_ = nullptr;
}

bool Connection::writeNext()
{
    if (!canWriteNext())
        return false;
    Item& item = *sendQueue_.front();
    sendQueue_.erase(sendQueue_.begin());
    if (item.isOverdue()) {
        item.finish(RM_STATUS_OOB_TIMED_OUT);
        return true;
    }

    Bytes frame;
    try {
        frame = encodeFrame(item.tag, item.payload);
    } catch (const std::bad_alloc&) {
        item.finish(RM_STATUS_OOB_NO_MEMORY);
        return true;
    }
    writing_ = &item;
    startWrite(std::move(frame));
    return true;
}

void Connection::onSent()
{
    if (writing_ != nullptr)
        writing_->hasLeft = true;
}

void Connection::onWriteEnd(RM_STATUS status)
{
    Item* item = std::exchange(writing_, nullptr);
    if (item == nullptr)
        return;
    if (status == RM_STATUS_OK)
        onWritten(*item);
    else
        item->finish(status);
}

void Connection::onEnd(RM_STATUS status)
{
    for (Item* item : sendQueue_)
        item->finish(status);
    sendQueue_.clear();
    onClose(status);
}

} // namespace rized::oob
