// Commands over a TCP connection to the target host's daemon.
#include "remote/addresses/ip_address.h"
#include "remote/ct/commands.h"
#include "remote/ct/route.h"

#include <rized/out_of_band.h>
#include <rized/status.h>

namespace rized::ct {
namespace {

RM_STATUS statusOfOpen(RM_STATUS status)
{
    switch (status) {
    case RM_STATUS_OOB_CONNECT_FAILED:
        return RM_STATUS_ERROR_HOST_UNREACHABLE;
    case RM_STATUS_OOB_CONNECT_TIMED_OUT:
        return RM_STATUS_ERROR_HOST_NOT_RESPONDING;
    case RM_STATUS_OOB_REFUSED:
        return RM_STATUS_ERROR_SERVICE_NOT_RESPONDING;
    default:
        return status;
    }
}

RM_STATUS statusOfSend(RM_STATUS status)
{
    switch (status) {
    case RM_STATUS_OK:
        return RM_STATUS_OK;
    case RM_STATUS_OOB_TIMED_OUT:
        return RM_STATUS_ERROR_HOST_TIMEOUT;
    case RM_STATUS_OOB_CONNECT_FAILED:
        return RM_STATUS_ERROR_HOST_NOT_RESPONDING;
    case RM_STATUS_OOB_REFUSED:
        return RM_STATUS_ERROR_SERVICE_NOT_RESPONDING;
    default:
        return RM_STATUS_ERROR;
    }
}

class OutOfBandRoute final : public Route {
public:
    explicit OutOfBandRoute(HBA_NAME host) : address_{resolveIpHandle(host)} {}
    OutOfBandRoute(const OutOfBandRoute&) = delete;
    OutOfBandRoute& operator=(const OutOfBandRoute&) = delete;
    ~OutOfBandRoute() override { release(); }

    RM_STATUS open() override { return connect(false); }

    RM_STATUS send(uint32_t code, ByteView wire, Response& response, uint32_t timeoutSeconds) override
    {
        RM_STATUS status =
            sendOnce(wire, response, takesCallersTimeout(code) ? timeoutSeconds : kOutOfBandTimeoutSeconds);
        // A cached connection may have died while it lay idle.
        if (status == RM_STATUS_OOB_CONNECTION_LOST) {
            release();
            if (const RM_STATUS reopened = connect(true); reopened != RM_STATUS_OK)
                return reopened;
            status = sendOnce(wire, response, timeoutSeconds);
        }
        return statusOfSend(status);
    }

private:
    RM_STATUS connect(bool forceNew)
    {
        if (!address_)
            return RM_STATUS_ERROR_HOST_UNREACHABLE;
        const RM_STATUS status = OOB_TvnOBTcpSockOpenRemoteHost(&connection_, *address_, 0, forceNew ? 1 : 0);
        connected_ = status == RM_STATUS_OK;
        return statusOfOpen(status);
    }

    void release()
    {
        if (connected_)
            OOB_TvnOBTcpSockCloseRemoteHost(connection_);
        connected_ = false;
    }

    RM_STATUS sendOnce(ByteView wire, Response& response, uint32_t timeoutSeconds) const
    {
        response.reset();
        return OOB_SendMgmtCommand(connection_, nullptr, wire.data(), static_cast<uint32_t>(wire.size()),
                                   response.room.data(), &response.length, timeoutSeconds);
    }

    std::optional<RM_IP_INFO> address_;
    uint32_t connection_ = 0;
    bool connected_ = false;
};

} // namespace

std::unique_ptr<Route> outOfBandRoute(HBA_NAME host)
{
    return std::make_unique<OutOfBandRoute>(host);
}

} // namespace rized::ct
