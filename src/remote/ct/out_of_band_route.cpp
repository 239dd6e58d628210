// Commands over a TCP connection to the target host's daemon.
#include "remote/addresses/ip_address.h"
#include "remote/ct/commands.h"
#include "remote/ct/route.h"
#include "remote/oob/client.h"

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

    // A command is sent again only where it surely never left: a cached connection that its server closed while it
    // lay idle. Once any of it has left, the server may have run it, so the caller learns of the failure instead.
    RM_STATUS send(uint32_t code, ByteView wire, Response& response, uint32_t timeoutSeconds) override
    {
        oob::Reply reply =
            sendOnce(wire, response, takesCallersTimeout(code) ? timeoutSeconds : kOutOfBandTimeoutSeconds);
        if (reply.status == RM_STATUS_OOB_CONNECTION_LOST && !reply.hasLeft) {
            release();
            if (const RM_STATUS reopened = connect(true); reopened != RM_STATUS_OK)
                return reopened;
            reply = sendOnce(wire, response, timeoutSeconds);
        }
        return statusOfSend(reply.status);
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

    oob::Reply sendOnce(ByteView wire, Response& response, uint32_t timeoutSeconds) const
    {
        response.reset();
        const oob::Reply reply = oob::TvnOBTcpSockSendReq(connection_, wire, response.room, timeoutSeconds);
        response.length = reply.length;
        return reply;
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
