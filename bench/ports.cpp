// How start-up and queries grow with the number of ports, and whether queries leave anything behind.
#include "figures.h"
#include "platform/nqd_link.h"
#include "support/host.h"

#include <rized/rized.h>

#include <filesystem>
#include <hbaapi.h>
#include <malloc.h>

namespace rized::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Time spent in the wrapped platform calls on this thread. queryCost() sets it to zero before each
// query and subtracts it afterwards, so calls made on another thread are not taken off.
thread_local Clock::duration tInPlatform{};

// The stopwatch is destroyed after the return expression has been evaluated, so its destructor
// sees the whole call, and the function needs no variable for a result that might be void.
template <auto kReal, typename... Arguments>
auto timed(Arguments... arguments)
{
    struct Stopwatch {
        Clock::time_point start = Clock::now();
        ~Stopwatch() { tInPlatform += Clock::now() - start; }
    } const stopwatch;
    return kReal(arguments...);
}

} // namespace

// The linker sends the library's calls of `name` through timed(). CMakeLists.txt has the same list.
#define TIME_CALLS_OF(name)                                                                                            \
    extern "C" decltype(name) __real_##name;                                                                           \
    extern "C" decltype(&name) choose_##name()                                                                         \
    {                                                                                                                  \
        return timed<__real_##name>;                                                                                   \
    }                                                                                                                  \
    extern "C" [[gnu::ifunc("choose_" #name)]] decltype(name) __wrap_##name

// Only the calls listed here are taken off a query's time. A platform call that is not in the list
// counts as the library's own cost.
TIME_CALLS_OF(HBA_GetAdapterName);
TIME_CALLS_OF(HBA_OpenAdapter);
TIME_CALLS_OF(HBA_CloseAdapter);
TIME_CALLS_OF(HBA_GetAdapterPortAttributes);
TIME_CALLS_OF(NQD_GetPersistLinkDown);
TIME_CALLS_OF(NQD_GetLinkInfo);

namespace {

constexpr size_t kBlockWords = 1024;
constexpr double kMegabyte = 1 << 20;

using Query = RM_STATUS (*)(HBA_NAME, uint32_t*, uint32_t*);

// The size goes in as the capacity in bytes, 1024 * 4 = 4096. It is set anew for each call,
// because the query receives a pointer to it and may change it.
void ask(Query query, HBA_NAME port)
{
    std::array<uint32_t, kBlockWords> block;
    uint32_t size = sizeof block;
    require(query(port, block.data(), &size));
}

// Each board brings two ports, so 256 ports are 128 boards. An odd number would be rounded down.
void installPorts(size_t ports)
{
    sim::installHost(std::vector<sim::Json>(ports / 2, "orvela"));
}

struct QueryCost {
    double own;
    double platform;
};

// Asks about the last port, which a search finds last.
QueryCost queryCost(uint32_t ports)
{
    installPorts(ports);
    test::startLibrary();
    const HBA_NAME port = test::portName(ports - 1);
    sim::keepJournal(false);

    // The simulator costs far more than the library and varies more, so each query is timed, and the best counts.
    std::chrono::duration<double> own = std::chrono::hours{1};
    // An hour is longer than any query takes, so the first one replaces both values.
    std::chrono::duration<double> platform = own;
    // secondsFor() only serves as the loop here, and its result is dropped. The lambda keeps its
    // own minimum for each part.
    secondsFor([&] {
        tInPlatform = {};
        const Clock::time_point start = Clock::now();
        ask(LRM_GetPortAttributes, port);
        // The two minimums are taken separately, so they may come from different queries. Each is
        // the quietest reading of its own part.
        own = std::min<decltype(own)>(own, Clock::now() - start - tInPlatform);
        platform = std::min<decltype(own)>(platform, tInPlatform);
    });
    return {own.count(), platform.count()};
}

double startUpCalls(size_t ports)
{
    installPorts(ports);
    // Cleared after the host is installed and before the library starts, so that only the calls of
    // the start are counted. The journal must stay on here, unlike in the timed measurements.
    sim::clearJournal();
    test::startLibrary();
    return static_cast<double>(sim::countCalls());
}

double heapBytes()
{
    // uordblks covers the blocks in use inside the arenas, and hblkhd those that malloc took
    // directly from mmap. A large table would be missed without the second.
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

double openDescriptors()
{
    // The iterator's own descriptor is counted too. It is there in both readings, so it cancels
    // out in the difference.
    return static_cast<double>(std::distance(std::filesystem::directory_iterator{"/proc/self/fd"}, {}));
}

// This includes what the simulator keeps in this process, so the library's own share is smaller.
double startUpMegabytes()
{
    // Installed before the first reading, so that the memory taken for describing the host is not
    // charged to the start.
    installPorts(256);
    const double before = heapBytes();
    test::startLibrary();
    return (heapBytes() - before) / kMegabyte;
}

// Returns how much the measured quantity rises after the first 1,000 queries. What is allocated
// once, on first use, falls into those and does not look like a leak.
double growthOver100000Queries(double (*measure)())
{
    constexpr Query kQueries[]{LRM_GetHBAAttributes, LRM_GetPortAttributes, LRM_GetPortStatistics,
                               LRM_GetDiscoveryAttributes, LRM_GetServerAttributes};
    test::startOn(test::adapters({"orvela", "brisko"}));
    sim::keepJournal(false);
    const std::array ports{test::portName(0), test::portName(1), test::portName(2), test::portName(3)};
    const auto run = [&](size_t count) {
        // Five queries and four ports have no common factor, so 20 steps in a row ask each query
        // of each port once. Both run lengths are multiples of 20.
        for (size_t i = 0; i < count; ++i)
            ask(kQueries[i % std::size(kQueries)], ports[i % ports.size()]);
    };

    run(1000);
    const double early = measure();
    run(99000);
    return measure() - early;
}

} // namespace

void reportPorts()
{
    // Binds a measurement to its argument and runs it in a new process, so the two sides of a
    // ratio each get a host of their own size.
    const auto of = [](auto measure, auto argument) { return inFreshProcess([&] { return measure(argument); }); };
    const auto ownCost = [](uint32_t ports) { return queryCost(ports).own; };
    // Both parts come from one queryCost() call, so they describe the same host and the same
    // process.
    const auto ownShare = [](uint32_t ports) {
        const QueryCost cost = queryCost(ports);
        return cost.own / cost.platform;
    };

    // The ports grow 128-fold while the cost may only double, so a search through all the ports
    // that dominated the query would miss this limit.
    report("LRM_GetPortAttributes less its platform calls, 256 ports / 2 ports", of(ownCost, 256) / of(ownCost, 2), 2);
    note("  with 2 ports / its platform calls", of(ownShare, 2));
    // Four times the ports should take about four times the calls, and 4.5 leaves a little room.
    // Calls that grew with the square of the ports would give 16.
    report("LRM_InitLib's platform calls, 256 ports / 64 ports", of(startUpCalls, 256) / of(startUpCalls, 64), 4.5);
    report("LRM_InitLib's heap with 256 ports, MB", inFreshProcess(startUpMegabytes), 32);
    // With a limit of zero, a single byte or descriptor left behind fails the run, while a
    // decrease passes.
    report("heap growth from 1,000 to 100,000 queries, bytes", of(growthOver100000Queries, heapBytes), 0);
    report("descriptor growth from 1,000 to 100,000 queries", of(growthOver100000Queries, openDescriptors), 0);
}

} // namespace rized::bench
