// Collecting the request of one accepted connection, and writing its answer.
#include "remote/oob/server_connection.h"

#include "remote/oob/connection_table.h"

#include <rized/out_of_band.h>

namespace rized::oob {
namespace {

// The transport's time-out for a response. An answer that moves on within it may take as long as it needs.
constexpr auto kAnswerTimeout = 60s;

// The bytes of the frames that may wait behind the oldest unwritten answer, so that a daemon can answer more than once
// while what a peer that does not read keeps in memory stays small.
constexpr size_t kAnswerRoom = 64 * 1024;

} // namespace

ServerConnection::ServerConnection(uint32_t handle, Descriptor accepted, const RM_IP_INFO& peer,
                                   const SocketWatcher& readWatcher, const SocketWatcher& writeWatcher)
    : Connection{handle, std::move(accepted), peer}, readWatch_{readWatcher, socket(), slotOf(handle)},
      writeWatch_{writeWatcher, socket(), slotOf(handle)}
{
}

ServerConnection::Request ServerConnection::beginDelivery()
{
    Request request = std::move(*request_);
    request_.reset();
    complete_ = false;
    delivering_ = true;
    return request;
}

RM_STATUS ServerConnection::queueAnswer(Bytes frame)
{
    if (!isConnected())
        return RM_STATUS_OOB_CONNECTION_LOST;
    if (!hasFreeItem() || (hasAnswer() && bytesBehindOldest() + frame.size() > kAnswerRoom))
        return RM_STATUS_OOB_NO_FREE_ITEM;
    queuedBytes_ += frame.size();
    answers_.push_back(std::move(frame));
    return RM_STATUS_OOB_QUEUED;
}

bool ServerConnection::startAnswer()
{
    if (!canStartAnswer())
        return false;
    queuedBytes_ -= answers_.front().size();
    writeFrame(std::move(answers_.front()));
    answers_.pop_front();
    continueWrite();
    return true;
}

bool ServerConnection::endIfStalled()
{
    if (!isConnected() || !isWriting() || clock::now() - lastProgress() < kAnswerTimeout)
        return false;
    end(RM_STATUS_OOB_TIMED_OUT);
    return true;
}

void ServerConnection::updateWatches()
{
    const bool readSet = readWatch_.set({.readable = isConnected() && !parser().isFull()});
    watchesSet_ = writeWatch_.set({.writable = isWriting()}) && readSet;
}

bool ServerConnection::onHeader(FrameHeader header)
{
    if (header.length > RM_OOB_MAX_REQUEST_LENGTH) {
        parser().clear();
        return true;
    }
    // One request at a time: the next one waits in the read buffer, and behind it in the socket's.
    if (request_ || delivering_)
        return false;

    try {
        request_ = Request{header.tag, header.length, Bytes(std::max(header.length, 1U))};
    } catch (const std::bad_alloc&) {
        short_ = true;
        return false;
    }
    short_ = false;
    parser().accept(header, request_->payload);
    return true;
}

void ServerConnection::onEnd(RM_STATUS /*status*/)
{
    request_.reset();
    complete_ = false;
    answers_.clear();
    queuedBytes_ = 0;
    readWatch_.set({});
    writeWatch_.set({});
}

size_t ServerConnection::bytesBehindOldest() const
{
    return isWriting() || answers_.empty() ? queuedBytes_ : queuedBytes_ - answers_.front().size();
}

size_t ServerConnection::itemsHeld() const
{
    return (request_ ? 1 : 0) + (delivering_ ? 1 : 0) + answers_.size();
}

} // namespace rized::oob
