// The requests that name another host by its address: registering with it, and asking for its addresses.
#include "frame/guarded.h"
#include "remote/requests/request.h"

#include <rized/remote.h>

#include <cstring>

namespace rized {
namespace {

constexpr uint32_t kTimeoutSeconds = 30;
// Arguments of a request and results in an answer both begin here: a registration has its flag at
// 248 and the host name at 252, and an address list has its count at 248 and its entries from 252.
constexpr size_t kArgumentsOffset = 248;
constexpr size_t kHostNameOffset = 252;
constexpr size_t kHostNameSize = 64;

ct::Target targetAt(const RM_IP_INFO& address)
{
    ct::Target target{};
    IPAddrTbl_AddIpAddress(&target.host, address);
    return target;
}

// The base constructor already begins the command, so the payload can be written as soon as the
// object exists.
class HostRequest : public RemoteRequest {
public:
    HostRequest(const RM_IP_INFO& address, ct::Command command, size_t size)
        : RemoteRequest{targetAt(address), RM_CT_CLASS_SECURE_MANAGEMENT, command, size, ct::kOutOfBandResponseSize}
    {
    }

    // RM_STATUS_OK only for an answer that is no reject.
    RM_STATUS run(const char* name)
    {
        // An OK from the send does not yet mean that the peer agreed: a reject is looked for in
        // the answer afterwards.
        if (const RM_STATUS status = send({.name = name, .before = Log::Remote}, kTimeoutSeconds);
            status != RM_STATUS_OK) {
            trace(Log::Remote, "\n%s: IssueMgmtCmd status error: rmStatus=%08x", name, status);
            return status;
        }
        if (!answer().isReject())
            return RM_STATUS_OK;
        trace(Log::Remote, "\n%s failed. Status=%u\n", name, remoteStatus());
        return remoteStatus();
    }
};

// On entry count is the room in the table, on success the number of entries copied. With room for
// 2 and 5 reported, count becomes 5 and the table stays untouched, so the caller can ask again
// with more room.
RM_STATUS copyAddresses(ByteView answer, uint32_t& count, RM_IP_INFO* table)
{
    ByteReader list{answer, ByteOrder::Big};
    list.seek(kArgumentsOffset);
    const uint32_t reported = list.u32();
    if (reported > count) {
        count = reported;
        return RM_STATUS_ERROR_MORE_DATA;
    }
    const ByteView entries = list.bytes(reported * sizeof(RM_IP_INFO));
    // A list that the answer cuts short ends here, before the table or the count is written.
    if (!list.ok())
        return RM_STATUS_ERROR;
    copyBytes(writableBytesOf(std::span{table, reported}), entries);
    count = reported;
    return RM_STATUS_OK;
}

} // namespace
} // namespace rized

using namespace rized;

RM_STATUS RRM_RegisterWithManagementHost(RM_IP_INFO managementHost, const char* hostName, uint8_t unregister)
{
    if (hostName == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        trace(Log::Entry, "\nRRM_RegisterWithManagementHost %s ", unregister != 0 ? "(unregister):" : ":");
        HostRequest request{managementHost, ct::Command::RegisterWithManagementHost, kHostNameOffset + kHostNameSize};
        ByteWriter payload = request.frame().payload();
        payload.u32At(kArgumentsOffset, unregister != 0 ? 1 : 0);
        // strnlen looks at no more than 64 bytes of the caller's text, so a longer name is passed
        // on as its first 64.
        payload.textAt(kHostNameOffset, {hostName, ::strnlen(hostName, kHostNameSize)}, kHostNameSize);
        return request.run("RRM_RegisterWithManagementHost");
    });
}

RM_STATUS RRM_GetHostIpAddrs(RM_IP_INFO host, uint32_t* count, RM_IP_INFO* table)
{
    return guarded([&] {
        trace(Log::Entry, "\nRRM_GetHostIpAddrs");
        HostRequest request{host, ct::Command::GetHostIpAddresses, kArgumentsOffset};
        const RM_STATUS status = request.run("RRM_GetHostIpAddrs");
        // Without a count or a table the request is still sent, and its status is all that the
        // caller gets.
        if (status != RM_STATUS_OK || count == nullptr || table == nullptr)
            return status;
        return copyAddresses(request.answer().bytes(), *count, table);
    });
}
