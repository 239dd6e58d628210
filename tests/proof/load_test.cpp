// Many callers at once. Each does a fixed amount of work; the thread sanitizer judges the rest.
#include "frame/port_lock.h"
#include "model/hba_listing.h"
#include "remote/wire.h"
#include "support/clock.h"
#include "support/firmware_images.h"
#include "support/host.h"
#include "support/peer.h"

#include <rized/rized.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <latch>

namespace rized::test {
namespace {

// Runs `work(index)` on that many threads, which start together.
void inParallel(uint32_t count, const std::function<void(uint32_t)>& work)
{
    std::latch ready{count};
    std::vector<std::jthread> threads;
    for (uint32_t index = 0; index < count; ++index) {
        threads.emplace_back([&, index] {
            ready.arrive_and_wait();
            work(index);
        });
    }
}

template <auto query>
RM_STATUS readBlock(HBA_NAME port)
{
    uint32_t block[2048];
    uint32_t size = sizeof block;
    return query(port, block, &size);
}

RM_STATUS readParameters(HBA_NAME port)
{
    std::vector<DriverParamEntry> entries(RM_MAX_DRIVER_PARAMS);
    uint32_t count = RM_MAX_DRIVER_PARAMS;
    return LRM_GetDriverParams(port, entries.data(), &count);
}

RM_STATUS setBootDevice(HBA_NAME port)
{
    BootParamsEFI params{};
    params.devices[0].did = 0x020100;
    return LRM_SetBootParamsEFI(port, &params);
}

RM_STATUS setFlowControl(HBA_NAME port)
{
    const RM_CEE_PFC pfc{.priorityBitmap = 0x08, .feature = {.enabled = 1}};
    return LRM_CNA_SetPFC(port, &pfc);
}

RM_STATUS readNames(HBA_NAME port)
{
    HBA_NAME wwpn{};
    HBA_NAME wwnn{};
    RM_WWN_STATUS detail = 0;
    return LRM_ReadWWN(port, RM_WWN_READ_CURRENT, &wwpn, &wwnn, &detail);
}

struct Job {
    const char* name;
    RM_STATUS (*run)(HBA_NAME);
    uint32_t board;
    // What the job may give up with when another caller keeps the port's semaphore for three seconds. Most say that
    // the port is busy; the port attributes turn any failure into 1, and the driver parameters report that the driver
    // type could not be told when the busy port was met there. The others do without that semaphore and wait for their
    // locks as long as it takes.
    std::vector<RM_STATUS> busy{RM_STATUS_ERROR_BUSY};

    bool givesUp(RM_STATUS status) const { return std::ranges::find(busy, status) != busy.end(); }
};

constexpr uint32_t kJxi3 = 0;
constexpr uint32_t kBrisko = 2;
constexpr uint32_t kFcoe = 4;

const Job kJobs[] = {
    {"adapter attributes", readBlock<LRM_GetHBAAttributes>, kJxi3},
    {"adapter attributes", readBlock<LRM_GetHBAAttributes>, kFcoe},
    {"port attributes", readBlock<LRM_GetPortAttributes>, kBrisko, {RM_STATUS_ERROR}},
    {"port attributes", readBlock<LRM_GetPortAttributes>, kFcoe, {RM_STATUS_ERROR}},
    {"statistics", readBlock<LRM_GetPortStatistics>, kJxi3},
    {"discovery attributes", readBlock<LRM_GetDiscoveryAttributes>, kFcoe},
    {"driver parameters", readParameters, kJxi3, {RM_STATUS_ERROR_GET_DRIVER_TYPE, RM_STATUS_ERROR_BUSY}},
    {"a driver parameter", [](HBA_NAME port) { return LRM_SetDriverParam(port, "nodev-tmo=20", 0); }, kJxi3},
    {"boot parameters", setBootDevice, kBrisko, {}},
    {"flow control", setFlowControl, kFcoe, {}},
    {"names", readNames, kBrisko, {}},
};

PEER(QueriesAndConfigures)
{
    constexpr uint32_t kThreads = 16;
    constexpr uint32_t kJobsPerThread = 3;
    constexpr uint32_t kAttempts = 20;
    startLibrary();
    std::array<std::atomic<uint32_t>, std::size(kJobs)> failures{};
    std::array<std::atomic<uint32_t>, std::size(kJobs)> unfinished{};
    inParallel(kThreads, [&](uint32_t thread) {
        for (uint32_t turn = 0; turn < kJobsPerThread; ++turn) {
            const size_t index = (thread + turn) % std::size(kJobs);
            const Job& job = kJobs[index];
            // Only the status of a busy port is tried again; any other failure counts.
            RM_STATUS status = job.run(portName(job.board));
            for (uint32_t attempt = 1; attempt < kAttempts && job.givesUp(status); ++attempt)
                status = job.run(portName(job.board));
            if (status == RM_STATUS_OK)
                continue;
            if (job.givesUp(status))
                ++unfinished[index];
            else
                ++failures[index];
            ADD_FAILURE() << job.name << " of board " << job.board << ": status " << status;
        }
    });
    for (size_t index = 0; index < std::size(kJobs); ++index) {
        EXPECT_EQ(failures[index], 0U) << kJobs[index].name << " of board " << kJobs[index].board;
        EXPECT_EQ(unfinished[index], 0U) << kJobs[index].name << " stayed busy " << kAttempts << " times";
    }
    EXPECT_EQ(sim::openHbaHandles(), 0);
    EXPECT_EQ(LRM_ExitLib(), 0U);
}

TEST(Load, FourProcessesOfSixteenThreadsShareThePorts)
{
    sim::installHost("default");
    sim::keepJournal(false);
    const auto start = [] { return startPeer("QueriesAndConfigures"); };
    for (Child peers[] = {start(), start(), start(), start()}; Child & peer : peers)
        EXPECT_TRUE(peer.succeeded());
    EXPECT_TRUE(nothingIsHeld());

    startLibrary();
    BootParamsEFI params{};
    ASSERT_EQ(LRM_GetBootParamsEFI(portName(kBrisko), &params), 0U);
    EXPECT_EQ(params.devices[0].did, 0x020100U);
}

// What the load above accepts: while another caller keeps the port, each job either does without it or says it is busy.
TEST(Load, AKeptPortIsReportedAsBusy)
{
    shortenBlockingWaits();
    startOn("default");
    for (const Job& job : kJobs) {
        RM_STATUS status = RM_STATUS_OK;
        {
            const PortLock kept = PortLock::byBoard(job.board);
            ASSERT_TRUE(kept);
            std::jthread{[&] { status = job.run(portName(job.board)); }}.join();
        }
        EXPECT_TRUE(job.busy.empty() ? status == RM_STATUS_OK : job.givesUp(status))
            << job.name << " of board " << job.board << ": status " << status;
    }
    EXPECT_TRUE(nothingIsHeld());
}

int32_t echo(void* request, uint32_t length, uint32_t tag, uint32_t connection)
{
    return static_cast<int32_t>(OOB_SendMgmtResponseCommandFunc(0, request, length, tag, connection));
}

TEST(Load, ThirtyConnectionsOfWhichTwoMisbehave)
{
    constexpr uint32_t kWellBehaved = 28;
    constexpr uint32_t kRequests = 40;
    RM_STATUS result = RM_STATUS_ERROR;
    OOB_RegisterForCTEventsFunc(kPort, 0, echo, nullptr, &result);
    ASSERT_EQ(result, 0U);

    std::vector<Link> links;
    // One by one, as the listener's backlog is short and a connect that overruns it is repeated only after a second.
    for (uint32_t index = 0; index < kWellBehaved + 2; ++index) {
        links.push_back(Link::to(ipAddress("127.0.0.1")));
        links.back().sendPacket(index, {});
        ASSERT_TRUE(links.back().readPacket());
    }

    inParallel(kWellBehaved + 2, [&](uint32_t index) {
        Link& link = links[index];
        for (uint32_t turn = 0; turn < kRequests; ++turn) {
            const uint32_t tag = index << 16 | turn;
            const Bytes request = images::pattern(1 + tag * 97 % 3000, tag + 1);
            if (index == kWellBehaved) {
                link.send(request);
            } else if (index > kWellBehaved && turn == kRequests / 2) {
                link.send(slice(packetBytes(tag, request), 0, packetBytes(tag, request).size() - 1));
                link.close();
                return;
            } else {
                link.sendPacket(tag, request);
                const std::optional<Packet> answer = link.readPacket();
                ASSERT_TRUE(answer && answer->tag == tag && answer->payload == request) << std::hex << tag;
            }
        }
        // The server dropped the garbage and picks the stream up again at the next frame.
        if (index == kWellBehaved) {
            link.sendPacket(index, {});
            const std::optional<Packet> answer = link.readPacket();
            EXPECT_TRUE(answer && answer->tag == index);
        }
    });

    // The connection that was cut gives its place back, so a thirtieth can come in; while the table is full, the
    // server closes a new one at once.
    EXPECT_TRUE(eventually([] {
        const Link late = Link::to(ipAddress("127.0.0.1"));
        late.sendPacket(kWellBehaved + 2, {});
        const std::optional<Packet> answer = late.readPacket();
        return answer && answer->tag == kWellBehaved + 2;
    }));
    EXPECT_EQ(OOB_UnregisterForCTEventsFunc(0), 0U);
}

} // namespace
} // namespace rized::test
