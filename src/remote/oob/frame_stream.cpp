// Reading and writing the frames of one connection.
#include "remote/oob/frame_stream.h"

namespace rized::oob {

FrameStream::FrameStream(uint32_t handle, size_t slot, Descriptor socket, const RM_IP_INFO& peer)
    : handle_{handle}, slot_{slot}, socket_{std::move(socket)}, peer_{peer}
{
}

void FrameStream::startWrite(Bytes bytes)
{
    writing_ = std::move(bytes);
    written_ = 0;
    lastProgress_ = clock::now();
    continueWrite();
}

void FrameStream::continueWrite()
{
    if (!isWriting())
        return;
    const Transferred sent = sendSome(socket_, ByteView{writing_}.subspan(written_));
    written_ += sent.count;
    if (sent.count > 0) {
        lastProgress_ = clock::now();
        onSent();
    }
    if (endsOn(sent.status))
        end(sent.status);
    else if (sent.status != RM_STATUS_OK || written_ == writing_.size())
        finishWrite(sent.status);
    updateWatches();
}

void FrameStream::finishWrite(RM_STATUS status)
{
    writing_ = Bytes{};
    onWriteEnd(status);
}

// One read at a time, so that a peer that never stops sending cannot keep the thread from the other connections.
void FrameStream::read()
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

void FrameStream::parse()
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

void FrameStream::end(RM_STATUS status)
{
    if (!isConnected())
        return;
    if (isWriting())
        finishWrite(status);
    parser_.abandon();
    onEnd(status);
    shutDown(socket_);
    socket_.close();
}

} // namespace rized::oob
