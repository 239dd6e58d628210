// What a TCP connection of the transport is without any caller's items: a socket, a frame parser and the bytes being
// written. The server's connections are this; the client's add the items that its callers wait for.
//
// It is made by its connection table, which has given its handle a slot by then. Nothing here locks. Every call needs
// the lock of the connection's slot.
#pragma once

#include "base/clock.h"
#include "remote/oob/framing.h"
#include "remote/oob/socket.h"

namespace rized::oob {

class FrameStream {
public:
    FrameStream(uint32_t handle, size_t slot, Descriptor socket, const RM_IP_INFO& peer);
    FrameStream(const FrameStream&) = delete;
    FrameStream& operator=(const FrameStream&) = delete;
    virtual ~FrameStream() = default;

    uint32_t handle() const { return handle_; }
    // The slot that holds it, and so its socket's place in what a watcher reports.
    size_t slot() const { return slot_; }
    const RM_IP_INFO& peer() const { return peer_; }
    bool isConnected() const { return static_cast<bool>(socket_); }

    // Writes what the socket takes of the bytes being written, without waiting.
    void continueWrite();

    // Reads what has arrived and parses it.
    void read();

    // Gives up what is being written and closes the socket.
    void end(RM_STATUS status);

    // Tells the watchers what the connection waits for at present.
    virtual void updateWatches() = 0;

protected:
    const Descriptor& socket() const { return socket_; }
    FrameParser& parser() { return parser_; }
    bool isWriting() const { return !writing_.empty(); }
    // When the bytes being written began, or last moved on.
    clock::Instant lastProgress() const { return lastProgress_; }

    // Makes `bytes`, one frame or more, the ones being written, while no others are, and writes what the socket takes.
    void startWrite(Bytes bytes);

    // Whether a failed read or write ends the connection.
    virtual bool endsOn(RM_STATUS status) const { return isLoss(status); }

    // Offers the buffered frames to the two calls below.
    void parse();

    // Some of the bytes being written were handed to the kernel.
    virtual void onSent() {}
    // Accepts or drops the frame through the parser, or returns false to leave it there for later.
    virtual bool onHeader(FrameHeader header) = 0;
    virtual void onPayloadComplete() = 0;
    // The bytes being written are done: written whole, or given up with the failure of the write.
    virtual void onWriteEnd(RM_STATUS status) = 0;
    // Gives up what the connection holds besides, and stops watching the socket.
    virtual void onEnd(RM_STATUS status) = 0;

private:
    void finishWrite(RM_STATUS status);

    uint32_t handle_;
    size_t slot_;
    Descriptor socket_;
    RM_IP_INFO peer_;
    FrameParser parser_;
    Bytes writing_;
    size_t written_ = 0;
    clock::Instant lastProgress_;
};

} // namespace rized::oob
