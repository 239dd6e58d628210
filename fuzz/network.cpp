// What other hosts and the kernel send.
#include "cnaconfig/link_events/listener.h"
#include "remote/secure_host.h"
#include "remote/wire.h"
#include "support/files.h"
#include "support/host.h"
#include "target.h"

#include <rized/rized.h>

#include <linux/rtnetlink.h>
#include <sys/socket.h>

namespace rized::fuzz {
namespace {

using namespace test;

// Plays the peers whose bytes the library parses. One target connects to the library's server, one
// accepts its client's connection, and one scripts a host's answers to remote requests; the
// security and netlink targets pass bytes straight to a function. Servers, listeners and logins
// are set up once and serve every input, while connections and buffers are made anew for each.
constexpr size_t kTagOffset = 24;
constexpr size_t kPacketHeaderSize = 28;
constexpr uint32_t kTimeoutSeconds = 1;

Seeds streams()
{
    // The choices are cut positions: 0 sends the packet in one piece, 1 splits the stray bytes
    // before two joined packets, and 200 cuts inside a long one.
    const Bytes packet = packetBytes(7, acceptOf(120));
    return {seed(0, packet), seed(1, hex("2121 00") + packet + packet), seed(200, packetBytes(7, Bytes(10000)))};
}

// `choice` is where the stream is cut into two writes.
void sendAndHangUp(const Link& link, uint8_t choice, ByteView stream)
{
    // A choice beyond the end is clamped, which leaves the second write empty.
    const size_t cut = std::min<size_t>(choice, stream.size());
    link.send(stream.first(cut));
    // The shutdown that follows closes only the sending side, so the reader meets the end of the
    // stream while its answers can still come back.
    link.send(stream.subspan(cut));
    ::shutdown(link.descriptor(), SHUT_WR);
}

int32_t sendBack(void* request, uint32_t length, uint32_t tag, uint32_t connection)
{
    // Echoes the request with its own tag and connection, so that the server's sending path runs
    // too.
    return static_cast<int32_t>(OOB_SendMgmtResponseCommandFunc(0, request, length, tag, connection));
}

Seeds startServer()
{
    RM_STATUS status = RM_STATUS_OK;
    OOB_RegisterForCTEventsFunc(kPort, 0, sendBack, nullptr, &status);
    return streams();
}

void feedServer(uint8_t choice, const Bytes& stream)
{
    const Link link = Link::to(ipAddress("127.0.0.1"));
    sendAndHangUp(link, choice, stream);
    // Keeps the connection open until no further answer can be read.
    while (link.readPacket()) {
    }
}

void feedClient(uint8_t choice, Bytes stream)
{
    static const Listener listener;
    uint32_t connection = 0;
    if (OOB_TvnOBTcpSockOpenRemoteHost(&connection, ipAddress("127.0.0.1"), 0, 1) != RM_STATUS_OK)
        return;

    // The kernel completes a connection to a listening socket before accept is called, so one
    // thread can open first and accept afterwards.
    const Link link = listener.accept();
    // Answers while this thread waits in OOB_SendMgmtCommand. Being declared after link and
    // stream, it is joined before either is destroyed.
    const std::jthread host{[&] {
        // Bytes 24 to 27 of the request, its tag, are copied into the answer, since a mutated
        // stream could hardly guess them. A stream shorter than a header goes out unchanged.
        const Bytes header = link.read(kPacketHeaderSize);
        if (header.size() == kPacketHeaderSize && stream.size() >= kPacketHeaderSize)
            std::copy(header.begin() + kTagOffset, header.end(), stream.begin() + kTagOffset);
        sendAndHangUp(link, choice, stream);
    }};
    const Bytes request(16);
    Bytes response(128);
    auto length = static_cast<uint32_t>(response.size());
    OOB_SendMgmtCommand(connection, nullptr, request.data(), 16, response.data(), &length, kTimeoutSeconds);
    OOB_TvnOBTcpSockCloseRemoteHost(connection);
}

// No mutation finds a digest, so an odd choice has the library secure the frame first.
void feedSecurity(uint8_t choice, Bytes frame)
{
    auto length = static_cast<uint32_t>(frame.size());
    uint8_t key[RM_REQUEST_KEY_SIZE];
    SM_GetSecureRequestKey(RM_REQUEST_KEY_ISSUE, key);

    void* checked = frame.data();
    if (choice % 2 != 0)
        SM_FormatSecurityClient(&checked, &length, key);
    SM_EnforceSecurityServer(checked, &length);
    // The library may have put a buffer of its own in checked; the vector's storage must not be
    // freed here.
    if (checked != frame.data())
        std::free(checked);
}

void feedResponse(uint8_t choice, const Bytes& answer)
{
    static ScriptedHost host{always({})};
    host.setScript(always(answer));

    const HBA_NAME handle = directHandle();
    RM_CT_TEST_PARAMS echo{.DataLength = 32, .ResponseLength = 32};
    std::vector<RM_IP_INFO> addresses(2);
    // Has to match the size of addresses, because RRM_GetHostIpAddrs gets only a pointer to them.
    uint32_t number = 2;
    const std::function<RM_STATUS()> requests[]{
        [&] { return RRM_Test(handle, {}, &echo); },
        [&] { return RRM_QueryHBA(handle, {}); },
        [&] { return RRM_SendSoftwareResource(handle, {}, "image", "image", 0); },
        [&] { return RRM_DownloadFirmware(handle, {}, "image", choice & CCW_REPORT_STATUS); },
        [&] { return RRM_DiagDownloadFirmware(handle, {}, "image", 0, &number); },
        [&] { return RRM_RegisterWithManagementHost(ipAddress("127.0.0.1"), "host", 0); },
        [&] { return RRM_GetHostIpAddrs(ipAddress("127.0.0.1"), &number, addresses.data()); },
    };
    // Choices 3 and 10 both pick RRM_DownloadFirmware, but may differ in the status flag taken
    // from the same byte.
    requests[choice % std::size(requests)]();
    host.takeRequests();
}

Bytes linkMessage()
{
    struct {
        // The lengths must agree with the layout: 16 + 16 + 4 + 8 gives 44 bytes for the message,
        // and 4 + 8 gives 12 for the attribute. As 44 is a multiple of 4, a second message can
        // follow directly, as the netlink seed has it.
        nlmsghdr header{.nlmsg_len = sizeof *this, .nlmsg_type = RTM_NEWLINK};
        ifinfomsg link{};
        rtattr attribute{.rta_len = RTA_LENGTH(sizeof name), .rta_type = IFLA_IFNAME};
        char name[8] = "eth0";
    } message;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&message);
    return {bytes, bytes + sizeof message};
}

const bool kAdded = addTargets({
    {"oob-server", startServer, feedServer},
    {"oob-client",
     [] {
         OOB_TvnOBTcpSockInit();
         return streams();
     },
     feedClient},
    {"security",
     [] {
         enableSecurity();
         logInAs("ada");
         return Seeds{seed(1, swapped(frameOf(200, {{0, "02000000 0a102000 0123 4000"}}), 104)),
                      seed(0, swapped(frameOf(300, {{0, "03000000 0a102400 0123 4000"}}), 240))};
     },
     feedSecurity},
    {"responses",
     [] {
         startOn(adapters({"orvela"}));
         putFile("/usr/sbin/qvmanager/RMRepository/image", "content");
         Seeds seeds = seedsFor(7, acceptOf(300, {{248, "00000002"}}));
         seeds.push_back(seed(3, rejectOf("ff0003")));
         return seeds;
     },
     feedResponse},
    {"netlink", [] { return Seeds{seed(0, linkMessage() + linkMessage())}; },
     [](uint8_t, const Bytes& bytes) { _handleAlert(bytes, [](const std::string&, bool) {}); }},
});

} // namespace
} // namespace rized::fuzz
