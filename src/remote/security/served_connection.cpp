// The connection whose request the calling thread is serving.
#include "remote/security/served_connection.h"

#include "remote/addresses/ip_address.h"

#include <rized/out_of_band.h>
#include <rized/status.h>

#include <algorithm>
#include <utility>

namespace rized {
namespace {

// Tracks, per thread, the connection being served, and derives the asker from it. A
// ServedConnection sets the handle and restores the previous one when destroyed, so scopes can
// nest.
thread_local std::optional<uint32_t> servedConnection;

} // namespace

bool Asker::operator==(const Asker& other) const
{
    // Two askers without an address are equal; one with and one without are not.
    if (!address || !other.address)
        return address.has_value() == other.address.has_value();
    return isIpv6(*address) == isIpv6(*other.address) &&
           std::ranges::equal(addressBytes(*address), addressBytes(*other.address));
}

ServedConnection::ServedConnection(uint32_t handle) : previous_{std::exchange(servedConnection, handle)} {}

ServedConnection::~ServedConnection()
{
    servedConnection = previous_;
}

Asker currentAsker()
{
    if (!servedConnection)
        return {};
    RM_IP_INFO peer{};
    // A failed lookup yields a zeroed address, not an empty Asker, which would equal an in-band
    // request.
    if (OOB_GetConnIpAddress(*servedConnection, &peer) != RM_STATUS_OK)
        peer = RM_IP_INFO{};
    return {peer};
}

} // namespace rized
