// Collecting the request of one accepted connection, and writing its answers.
#include "remote/oob/server_connection.h"

#include "remote/oob/connection_table.h"

#include <rized/out_of_band.h>

#include <algorithm>

namespace rized::oob {
namespace {

// The transport's time-out for a response, and what a peer is given to go on with a frame that it has begun. An
// answer that moves on within it may take as long as it needs.
constexpr auto kProgressTimeout = 60s;

// The deadline that the transport gives a response, and so the time that a daemon has to answer.
constexpr auto kAnswerTime = 60s;

// How long a request may take to arrive, and how long its bytes may pause, before its connection counts as idle again.
// A slow link sends on all the while; a pause this long is more than a few of TCP's retransmissions.
constexpr auto kArrivalTime = 60s;
constexpr auto kArrivalPause = 5s;

// The bytes of the frames that may wait behind those being written, so that a daemon can answer more than once while
// what a peer that does not read keeps in memory stays small.
constexpr size_t kAnswerRoom = 64 * 1024;

// The requests whose answers are counted as owed at once: as many as a client may have under way on one connection.
constexpr size_t kMostOwed = 20;

} // namespace

ServerConnection::ServerConnection(uint32_t handle, size_t slot, Descriptor accepted, const RM_IP_INFO& peer,
                                   const SocketWatcher& readWatcher, const SocketWatcher& writeWatcher)
    : FrameStream{handle, slot, std::move(accepted), peer}, readWatch_{readWatcher, socket(), slot},
      writeWatch_{writeWatcher, socket(), slot}, lastHeard_{clock::now()}, lastUsed_{lastHeard_}
{
    owed_.reserve(kMostOwed); // so that a delivery never waits for memory
}

// The watcher reports a socket readable only once bytes, an end or an error have come. The time is taken first, so
// that it is never later than the bytes that it stands for.
void ServerConnection::receive()
{
    lastHeard_ = clock::now();
    read();
}

ServerConnection::Request ServerConnection::beginDelivery()
{
    Request request = std::move(*request_);
    request_.reset();
    complete_ = false;
    delivering_ = true;
    const clock::Instant now = clock::now();
    std::erase_if(owed_, [&](const Owed& owed) { return now - owed.since >= kAnswerTime; });
    if (owed_.size() == kMostOwed)
        owed_.erase(owed_.begin());
    owed_.push_back({request.tag, now});
    return request;
}

bool ServerConnection::owesAnswer(clock::Instant now) const
{
    return !owed_.empty() && now - owed_.back().since < kAnswerTime;
}

bool ServerConnection::isArriving(clock::Instant now) const
{
    return request_ && !complete_ && now - headerCame_ < kArrivalTime && now - lastHeard_ < kArrivalPause;
}

RM_STATUS ServerConnection::answer(uint32_t tag, Bytes frame)
{
    if (!isConnected())
        return RM_STATUS_OOB_CONNECTION_LOST;
    const auto settleOwed = [&] {
        if (const auto owed = std::ranges::find(owed_, tag, &Owed::tag); owed != owed_.end())
            owed_.erase(owed);
    };
    if (!isWriting()) {
        settleOwed(); // the write keeps the connection busy until it is done
        startWrite(std::move(frame));
        return RM_STATUS_OK;
    }
    if (waiting_.size() + frame.size() > kAnswerRoom)
        return RM_STATUS_OOB_NO_FREE_ITEM;
    try {
        waiting_.insert(waiting_.end(), frame.begin(), frame.end());
    } catch (const std::bad_alloc&) {
        return RM_STATUS_OOB_NO_MEMORY;
    }
    settleOwed();
    return RM_STATUS_OK;
}

bool ServerConnection::endIfStalled()
{
    const clock::Instant now = clock::now();
    const bool stalled = (isWriting() && now - lastProgress() >= kProgressTimeout) ||
                         (awaitsThePeer() && now - lastHeard_ >= kProgressTimeout);
    if (!isConnected() || !stalled)
        return false;
    end(RM_STATUS_OOB_TIMED_OUT);
    return true;
}

void ServerConnection::updateWatches()
{
    const bool readSet = readWatch_.set({.readable = isConnected() && !parser().isFull()});
    watchesSet_ = writeWatch_.set({.writable = isWriting()}) && readSet;
}

// The parser keeps the start of a frame, up to its whole header, until the rest comes; what cannot begin one it drops,
// as it drops the rest of an over-long request by its length: a peer that stops in the middle of either is waited for
// no longer than in the middle of a request.
bool ServerConnection::awaitsThePeer()
{
    if (!isConnected() || !isQuiet() || short_)
        return false;
    return request_.has_value() || parser().holdsBytes() || parser().isDropping();
}

bool ServerConnection::onHeader(FrameHeader header)
{
    // Dropped by its length, as it arrives: what its payload holds is the peer's, and never taken for a frame.
    if (header.length > RM_OOB_MAX_REQUEST_LENGTH) {
        parser().skip(header);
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
    headerCame_ = lastHeard_;
    parser().accept(header, request_->payload);
    return true;
}

// The frames that waited go out together, as the peer reads them in turn either way.
void ServerConnection::onWriteEnd(RM_STATUS status)
{
    if (status == RM_STATUS_OK && !waiting_.empty())
        startWrite(std::exchange(waiting_, Bytes{}));
}

void ServerConnection::onEnd(RM_STATUS /*status*/)
{
    request_.reset();
    complete_ = false;
    waiting_ = Bytes{};
    readWatch_.set({});
    writeWatch_.set({});
}

} // namespace rized::oob
