// The two roads to another host: through a local adapter, or over TCP.
#pragma once

#include "remote/ct/sender.h"

#include <memory>

namespace rized::ct {

inline constexpr uint32_t kOutOfBandTimeoutSeconds = 30;

class Route {
public:
    virtual ~Route() = default;

    virtual RM_STATUS open() = 0;

    // `wire` is the command `code` in wire order, and the response is left in wire order.
    virtual RM_STATUS send(uint32_t code, ByteView wire, Response& response, uint32_t timeoutSeconds) = 0;
};

std::unique_ptr<Route> inBandRoute(HBA_NAME targetPort);
std::unique_ptr<Route> outOfBandRoute(HBA_NAME host);

} // namespace rized::ct
