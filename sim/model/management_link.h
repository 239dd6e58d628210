// The SAN between a board and the management service of another host. It is a local socket named for the target port,
// and carries each frame as one message.
#pragma once

#include "core/state.h"

#include <functional>

namespace sim {

// Nothing when no service answers in time. Do not hold a StateLock while waiting here.
std::optional<Bytes> askManagementService(const std::string& wwpn, std::span<const uint8_t> frame, uint32_t seconds);

// The other end, for a process that plays the other host. The port answers as soon as this exists.
class ManagementService {
public:
    explicit ManagementService(const std::string& wwpn);
    ManagementService(const ManagementService&) = delete;
    ManagementService& operator=(const ManagementService&) = delete;
    ~ManagementService();

    // Waits for one frame and sends the answer to it.
    void serveOne(const std::function<Bytes(Bytes)>& answer) const;

private:
    int listener_;
};

} // namespace sim
