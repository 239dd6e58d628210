// IP handles, address texts, name look-ups and message queues.
#include "remote/addresses/ip_address.h"
#include "support/at_once.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"
#include "wire.h"

#include <rized/out_of_band.h>

#include <cerrno>
#include <sys/msg.h>
#include <vector>

namespace rized::test {
namespace {

std::string textOf(const RM_IP_INFO& address)
{
    char text[RM_IP_TEXT_SIZE];
    return RM_IPtoStrA(&address, text);
}

TEST(IpHandles, NameAHostByItsAddressAlone)
{
    const HBA_NAME first = tableHandle(ipAddress("10.0.0.5", 1000));
    EXPECT_EQ(first, nameFrom("ffae0000" + hostOrder(101)));
    EXPECT_EQ(tableHandle(ipAddress("a00:5::")), nameFrom("ffae0000" + hostOrder(102))) << "the same bytes as IPv6";

    RM_IP_INFO again = ipAddress("10.0.0.5", 2000);
    again.address[9] = 0x77;
    EXPECT_EQ(tableHandle(again), first);
    again.flags = 0x4000;
    EXPECT_EQ(tableHandle(again), nameFrom("feae0000" + hostOrder(101)));

    RM_IP_INFO found{};
    ASSERT_EQ(IPAddrTbl_GetIpAddress(nameFrom("01020304" + hostOrder(101)), &found), 0U);
    EXPECT_EQ(textOf(found), "10.0.0.5");
    EXPECT_EQ(found.port, 1000);
    EXPECT_EQ(IPAddrTbl_AddIpAddress(nullptr, again), 4U);

    EXPECT_EQ(IPAddrTbl_RemoveIpAddress(again), 0U);
    EXPECT_EQ(IPAddrTbl_RemoveIpAddress(again), 0U);
    EXPECT_EQ(IPAddrTbl_GetIpAddress(first, &found), 301U);
    EXPECT_EQ(tableHandle(ipAddress("10.0.0.5")), nameFrom("ffae0000" + hostOrder(103)));
}

TEST(IpHandles, TellTheLocalHost)
{
    EXPECT_TRUE(IsProxyLocalhost(directHandle()));
    EXPECT_TRUE(IsProxyLocalhost(tableHandle(ipAddress("127.0.0.1"))));
    EXPECT_FALSE(IsProxyLocalhost(tableHandle(ipAddress("127.0.0.2"))));
    EXPECT_FALSE(IsProxyLocalhost(nameFrom("ffae00007f000001")));
}

TEST(IpText, CompressesOnlyTheFirstRunOfZeros)
{
    for (const char* text : {"192.0.2.255", "2001:db8::0", "::0", "::1", "fe80::1", "1::2:0:0:3:0:4", "1:2:3:4:5:6:7:0",
                             "1:2:3:4:5:6::0", "1::2:0:0:0:0:0", "ffff:a00:ffff:ab:ffff:ffff:ffff:ffff"})
        EXPECT_EQ(textOf(ipAddress(text)), text);
}

TEST(HostNames, ResolveToEitherFamily)
{
    putFile("/etc/nsswitch.conf", "hosts: files\n");
    putFile("/etc/host.conf", "multi on\n");
    putFile("/etc/hosts", "192.0.2.1 four self\n2001:db8::6 six self\n");
    ASSERT_EQ(::sethostname("self", 4), 0);

    Bytes four(4);
    EXPECT_EQ(OOB_TvnOBHostStr2Net("four", four.data()), 0U);
    EXPECT_EQ(four, hex("c0000201"));
    EXPECT_EQ(OOB_TvnOBHostStr2Net("six", four.data()), 1005U);

    RM_IP_INFO address{.port = 7, .flags = 0x4000};
    EXPECT_EQ(TvnOBHostStr2Net6("six", &address), 0U);
    EXPECT_EQ(address.flags, 0xC000);
    EXPECT_EQ(OOB_TvnIpInfoEqual(address, ipAddress("2001:db8::6", 7)), 1U);
    EXPECT_EQ(OOB_TvnIpInfoEqual(address, ipAddress("2001:db8::6", 8)), 0U);
    EXPECT_EQ(TvnOBHostStr2Net6("four", &address), 0U);
    EXPECT_EQ(address.flags, 0x4000);
    EXPECT_EQ(OOB_TvnIpInfoEqual(address, ipAddress("192.0.2.1", 7)), 1U);
    EXPECT_EQ(TvnOBHostStr2Net6("nowhere", &address), 1005U);

    RM_IP_INFO own[3]{};
    EXPECT_EQ(TvnGetLocalHostAddrs(1, own), 1U);
    EXPECT_EQ(textOf(own[1]), "0.0.0.0");
    ASSERT_EQ(TvnGetLocalHostAddrs(3, own), 2U);
    EXPECT_THAT((std::array{textOf(own[0]), textOf(own[1])}),
                testing::UnorderedElementsAre("192.0.2.1", "2001:db8::6"));
}

TEST(MessageQueues, TakeTheNextFreeKeyAndWaitForTheirOwnType)
{
    ASSERT_GE(::msgget(47001, IPC_CREAT), 0);
    int32_t key = 0;
    int32_t queue = -1;
    const int32_t returned = CreateMsgQueue(&key, &queue);
    EXPECT_EQ(returned, queue);
    EXPECT_EQ(key, 47002);

    const long other[] = {44, 0};
    const long wanted[] = {45, 0};
    ASSERT_EQ(::msgsnd(queue, other, 8, 0), 0);
    ASSERT_EQ(::msgsnd(queue, wanted, 5, 0), 0);
    EXPECT_EQ(WaitForMessage(queue), 5);
    EXPECT_EQ(CloseMsgQueue(queue), 0);
    EXPECT_EQ(WaitForMessage(queue), -1);
}

// Any local account may take the keys of the range, and the system's room for queues: the search then ends at once,
// having tried each key at most once and paused at none. The sandbox has an IPC namespace of its own.
TEST(MessageQueues, GiveUpWhenNoKeyCanBeHad)
{
    int32_t key = 0;
    int32_t queue = -1;
    int error = 0;
    clock::Duration slept{};
    const auto create = [&] {
        return static_cast<int32_t>(promptly([&] {
            const int32_t result = CreateMsgQueue(&key, &queue);
            error = errno;
            slept = sleptSoFar();
            return static_cast<uint32_t>(result);
        }));
    };

    std::vector<int> others;
    for (int other = 0; (other = ::msgget(IPC_PRIVATE, IPC_CREAT | 0600)) >= 0;)
        others.push_back(other);
    ASSERT_EQ(errno, ENOSPC);
    EXPECT_EQ(create(), -1);
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(key, 47001) << "the first key alone";
    for (const int other : others)
        ASSERT_EQ(::msgctl(other, IPC_RMID, nullptr), 0);

    for (int32_t taken = 47000; taken <= 62000; ++taken)
        ASSERT_GE(::msgget(taken, IPC_CREAT | 0600), 0) << taken;
    EXPECT_EQ(create(), -1);
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(slept, 0s);

    ASSERT_EQ(::msgctl(::msgget(47123, 0), IPC_RMID, nullptr), 0);
    EXPECT_EQ(create(), queue);
    EXPECT_EQ(key, 47123);
    EXPECT_EQ(slept, 0s);
}

} // namespace
} // namespace rized::test
