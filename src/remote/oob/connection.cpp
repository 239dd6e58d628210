// Reading and writing the frames of one connection.
#include "remote/oob/connection.h"

namespace rized::oob {

Connection::Connection(uint32_t handle, Descriptor socket, const RM_IP_INFO& peer)
    : handle_{handle}, socket_{std::move(socket)}, peer_{peer}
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

bool Connection::startWrite()
{
    if (!canStartWrite())
        return false;
    Item& item = *sendQueue_.front();
    sendQueue_.erase(sendQueue_.begin());
    if (item.isOverdue()) {
        item.finish(RM_STATUS_OOB_TIMED_OUT);
        return true;
    }

    try {
        writeFrame(encodeFrame(item.tag, item.payload));
    } catch (const std::bad_alloc&) {
        item.finish(RM_STATUS_OOB_NO_MEMORY);
        return true;
    }
    writing_ = &item;
    continueWrite();
    return true;
}

void Connection::writeFrame(Bytes frame)
{
    frame_ = std::move(frame);
    writing_ = nullptr;
    written_ = 0;
    lastProgress_ = clock::now();
}

void Connection::continueWrite()
{
    if (!isWriting())
        return;
    const Transferred sent = sendSome(socket_, ByteView{frame_}.subspan(written_));
    written_ += sent.count;
    if (sent.count > 0) {
        lastProgress_ = clock::now();
        if (writing_ != nullptr)
            writing_->hasLeft = true;
    }
    if (endsOn(sent.status))
        end(sent.status);
    else if (sent.status != RM_STATUS_OK || written_ == frame_.size())
        finishWrite(sent.status);
    updateWatches();
}

void Connection::finishWrite(RM_STATUS status)
{
    frame_ = Bytes{};
    Item* item = std::exchange(writing_, nullptr);
    if (item == nullptr)
        return;
    if (status == RM_STATUS_OK)
        onWritten(*item);
    else
        item->finish(status);
}

// One read at a time, so that a peer that never stops sending cannot keep the thread from the other connections.
void Connection::read()
{
    if (!isConnected() || parser_.isFull())
        return;
    const Transferred received = receiveSome(socket_, parser_.room());
    if (endsOn(received.status)) {
        end(received.status);
        return;
    }
    parser_.added(received.count);
    parse();
}

void Connection::parse()
{
    while (isConnected()) {
        if (parser_.isReceiving()) {
            if (!parser_.receive())
                break;
            onPayloadComplete();
        }
        const std::optional<FrameHeader> header = parser_.findHeader();
        if (!header || !onHeader(*header))
            break;
    }
    updateWatches();
}

void Connection::end(RM_STATUS status)
{
    if (!isConnected())
        return;
    finishWrite(status);
    for (Item* item : sendQueue_)
        item->finish(status);
    sendQueue_.clear();
    parser_.abandon();
    onEnd(status);
    shutDown(socket_);
    socket_.close();
}

} // namespace rized::oob
