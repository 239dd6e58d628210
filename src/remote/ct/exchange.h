// The two buffers of a command that the library sends itself.
#pragma once

#include "remote/ct/commands.h"
#include "remote/ct/frame.h"

#include <rized/types.h>

namespace rized::ct {

// The response room for a command over TCP.
inline constexpr uint32_t kOutOfBandResponseSize = 9216;

class Exchange {
public:
    // Throws std::bad_alloc, which guarded() turns into the status of CT_Prep.
    Exchange(uint8_t commandClass, uint32_t requestSize, uint32_t responseSize);
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    ~Exchange();

    // Makes the request a new management command: the preamble, the code, the vendor word and zeros.
    void begin(Command command);

    Frame request() const { return Frame{request_}; }
    ByteSpan responseRoom() const { return response_; }

private:
    uint8_t class_;
    ByteSpan request_;
    ByteSpan response_;
};

} // namespace rized::ct
