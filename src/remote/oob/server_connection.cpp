// Collecting the requests of one accepted connection.
#include "remote/oob/server_connection.h"

#include "remote/oob/connection_table.h"

#include <rized/out_of_band.h>

namespace rized::oob {
namespace {

// One item is always left for a response, or a busy peer could never be answered.
constexpr size_t kMaxRequests = kItemsPerConnection - 1;

} // namespace

ServerConnection::ServerConnection(uint32_t handle, Descriptor accepted, const RM_IP_INFO& peer,
                                   const SocketWatcher& readWatcher, const SocketWatcher& writeWatcher)
    : Connection{handle, std::move(accepted), peer}, readWatch_{readWatcher, socket(), slotOf(handle)},
      writeWatch_{writeWatcher, socket(), slotOf(handle)}
{
}

ServerConnection::Request ServerConnection::beginDelivery()
{
    Request request = std::move(waiting_.front());
    waiting_.pop_front();
    delivering_ = true;
    return request;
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
    headerRefused_ = true;
    if (itemsHeld() >= kMaxRequests || !hasFreeItem())
        return false;

    try {
        arriving_.push_back({header.tag, header.length, Bytes(std::max(header.length, 1U))});
    } catch (const std::bad_alloc&) {
        return false;
    }
    headerRefused_ = false;
    parser().accept(header, arriving_.back().payload);
    return true;
}

void ServerConnection::onEnd(RM_STATUS /*status*/)
{
    arriving_.clear();
    waiting_.clear();
    readWatch_.set({});
    writeWatch_.set({});
}

} // namespace rized::oob
