// What the RRM_ requests share: the buffers, the traced send, and the reading of a reject.
#pragma once

#include "frame/log.h"
#include "remote/ct/exchange.h"
#include "remote/ct/sender.h"

namespace rized {

// How a request words the lines before and after its send.
struct SendTrace {
    const char* name;
    Log before = Log::Error;
    Log after = Log::Error;
    const char* gap = "  "; // between the name and the line after
};

class RemoteRequest {
public:
    RemoteRequest(const ct::Target& target, uint8_t commandClass, ct::Command command, size_t size,
                  uint32_t responseSize);

    ct::Frame frame() const { return exchange_.request(); }

    // Starts the same command again, for a request that is sent in several frames.
    void restart() { exchange_.begin(command_); }

    // Sends the first `length` bytes of the frame, or all of it.
    RM_STATUS send(const SendTrace& lines, uint32_t timeoutSeconds, size_t length = SIZE_MAX);

    // As much of the last response as arrived and had room.
    ct::Frame answer() const { return response_.frame(); }

    // The status that a reject stands for when the peer puts its own into the payload. Never RM_STATUS_OK.
    RM_STATUS remoteStatus() const;

private:
    ct::Target target_;
    ct::Command command_;
    ct::Exchange exchange_;
    ct::Response response_;
};

// The usual room for the response.
uint32_t responseSizeFor(HBA_NAME host);

// A peer's status in a reject. It cannot mean success.
RM_STATUS rejectStatus(uint32_t reported);

// A resource descriptor names a file on the target's side.
size_t descriptorSize(std::string_view resourceName);
void writeDescriptor(ct::Frame frame, size_t offset, std::string_view resourceName);

// The flags of a file transfer or a download.
inline constexpr ct::Field kControlWord{108};

} // namespace rized
