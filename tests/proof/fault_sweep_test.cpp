// Fails each call into the platform in turn, along the main road of every subsystem; on the TCP transport, each socket
// call. Memory that a run leaves behind is found by the address sanitizer when the process ends. Long roads are
// sampled, unless RIZED_FULL_SWEEP is set.
#include "base/text.h"
#include "core/encoding.h"
#include "firmware/fixture.h"
#include "frame/repository.h"
#include "model/object_store.h"
#include "model/port_names.h"
#include "proof/name_change.h"
#include "remote/daemon/commands.h"
#include "remote/secure_host.h"
#include "remote/wire.h"
#include "support/clock.h"
#include "support/lists.h"
#include "support/socket_faults.h"
#include "support/tree.h"

#include <rized/out_of_band.h>

#include <filesystem>
#include <future>
#include <set>
#include <sys/stat.h>

namespace rized::test {
namespace {

// Each run of a road has a number of its own, from which it makes a value that the adapter does not hold yet.
using Round = uint32_t;

// The calls that a road can fail: those into the simulated host, or the socket calls of this process.
enum class Calls { Platform, Sockets };

struct Road {
    const char* name;
    Json adapter;
    RM_STATUS (*travel)(Round);
    // Whether the adapter holds what that round wrote. It is asked without any fault, whenever the round succeeded.
    bool (*tookEffect)(Round) = nullptr;
    // What the road needs besides the adapter, made once before the first run.
    void (*prepare)() = nullptr;
    Calls calls = Calls::Platform;
};

void PrintTo(const Road& road, std::ostream* stream)
{
    *stream << road.name;
}

RM_STATUS readAttributes(HBA_NAME port)
{
    for (const auto query : {LRM_GetHBAAttributes, LRM_GetPortAttributes, LRM_GetDiscoveryAttributes}) {
        uint32_t block[2048];
        uint32_t size = sizeof block;
        if (const RM_STATUS status = query(port, block, &size))
            return status;
    }
    return RM_STATUS_OK;
}

RM_STATUS readPort(Round /*round*/)
{
    return readAttributes(portName(0));
}

RM_STATUS readNic(Round /*round*/)
{
    return readAttributes(functionName(kNic));
}

RM_STATUS setBootDevice(Round round)
{
    BootParamsX86 params{};
    if (const RM_STATUS status = LRM_GetBootParamsX86(portName(0), &params))
        return status;
    params.bootBiosEnabled.value = round % 2;
    params.devices[0].did = round;
    return LRM_SetBootParamsX86(portName(0), &params);
}

bool hasBootDevice(Round round)
{
    BootParamsX86 params{};
    return LRM_GetBootParamsX86(portName(0), &params) == RM_STATUS_OK && params.devices[0].did == round &&
           params.bootBiosEnabled.value == round % 2;
}

constexpr uint32_t kFirmwareId = 0x02782110;

Prg program(Round round)
{
    return {kFirmwareId, round, pattern(200, round)};
}

bool runsProgram(Round round)
{
    const auto isIt = [&](const sim::Program& stored) {
        return stored.id == sim::ProgramId{kFirmwareId, round} &&
               sim::readMemory(0, stored.address, stored.size) == prg(program(round));
    };
    return std::ranges::any_of(sim::flashPrograms(0), isIt) && sim::wakeupParameters(0).at(1) == round;
}

RM_STATUS downloadAll(Round round)
{
    return download("x.all", allFile({{Kind::Awc, 0x01001200, kAwcBase, awcData(0x78)},
                                      {Kind::Dwc, 0x07732110, kDwcBase, dwcData({program(round), {0x07732110}})}}));
}

RM_STATUS downloadToAsic(Round round)
{
    putInRepository("asic.bin", asicFirmware(round));
    return LRM_PelkoDownload(portName(0), "asic.bin", 0);
}

// A Dravik adapter holds key-0, and knows the way on to key-2; the library knows all three keys.
Json securedAdapter()
{
    Json chain = Json::object();
    for (const uint32_t row : {1U, 2U})
        chain[formatText("key-%u", row - 1)] = {{"id", formatText("key-%u", row)},
                                                {"secret", sim::toHex(pattern(48, row))}};
    return {{"kind", "dravik"}, {"security", {{"key", "key-0"}, {"successors", chain}}}};
}

void putDownloadKeys()
{
    std::string settings;
    for (uint32_t row = 0; row < 3; ++row) {
        const std::string name = formatText("DownloadKek%u", row);
        const std::string secret = sim::toHex(pattern(48, row));
        settings += formatText("%sId:key-%u\n", name.c_str(), row) + name + "Word1:" + secret.substr(0, 8) + "\n" +
                    name + "Word2:" + secret.substr(8, 8) + "\n" + name + "Wrapped:" + secret.substr(16) + "\n";
    }
    putFile("/etc/tavrinRMKeys", settings);
    ::chmod("/etc/tavrinRMKeys", 0600);
}

constexpr uint32_t kSignedFirmwareId = 0x02722110;

Bytes signedProgram(Round round)
{
    return prg({kSignedFirmwareId, round, pattern(200, round), Signature{"key-2"}});
}

// Each round walks the adapter along its chain of keys again.
RM_STATUS downloadSigned(Round round)
{
    putDownloadKeys();
    sim::set("board/0", "/security/key", "key-0");
    return download("x.prg", signedProgram(round));
}

bool runsSignedProgram(Round round)
{
    const auto isIt = [&](const sim::Program& stored) {
        return stored.id == sim::ProgramId{kSignedFirmwareId, round} &&
               sim::readMemory(0, stored.address, stored.size) == signedProgram(round);
    };
    return std::ranges::any_of(sim::flashPrograms(0), isIt) && sim::wakeupParameters(0).at(1) == round &&
           sim::get("board/0", "/security/key") == "key-2";
}

// The program area of an adapter whose flash is written whole.
Aif programArea(Round round)
{
    const std::vector<Prg> programs{{0x02422110, round, pattern(200, round)}, {0x07412110}};
    return {Kind::Dwc, 0, 0x20000, join({dwcData(programs, 0), word(0xFFFFFFFF)})};
}

bool holdsProgramArea(Round round)
{
    const Bytes data = programArea(round).data;
    return flash(0x20000, data.size()) == data && wakeupSlots().at(0) == 0x02422110;
}

Bytes groupFile(Round round)
{
    return grp(2500 + 4 * round);
}

std::string buildOf(Round round)
{
    return "9.9." + std::to_string(round);
}

HBA_NAME newName(const char* prefix, Round round)
{
    return nameFrom(formatText("%s%08x", prefix, round));
}

RM_STATUS changeNames(Round round)
{
    return changeNamesForReboot(portName(0), newName("21001122", round), newName("22001122", round));
}

bool hasNames(Round round)
{
    const Bytes stored = sim::writtenParameters(0).value();
    return toName(ByteView{stored}.first(8)) == newName("21001122", round) &&
           toName(ByteView{stored}.subspan(8, 8)) == newName("22001122", round);
}

RM_STATUS runLoopback(Round /*round*/)
{
    uint32_t handle = 0;
    if (const RM_STATUS status = LRM_DiagLoopBackTest(portName(0), 1, 2, 1, &handle))
        return status;
    rm_diag_results results{};
    EXPECT_TRUE(eventually([&] {
        LRM_DiagGetResults(portName(0), handle, &results);
        return results.DiagState >= RM_DIAG_STATE_CANCELED;
    }));
    return results.DiagStatus;
}

RM_STATUS runConvergedLoopback(Round /*round*/)
{
    const HBA_NAME nic = functionName(kNic);
    uint32_t handle = 0;
    if (const RM_STATUS status = LRM_DiagLoopBackTestV3(nic, RM_DIAG_LB_MAC, 2, 0, &handle, 0, nullptr))
        return status;
    rm_diag_results results{};
    EXPECT_TRUE(eventually([&] {
        LRM_DiagGetResults(nic, handle, &results);
        return results.DiagState >= RM_DIAG_STATE_CANCELED;
    }));
    return results.DiagStatus;
}

const std::string kDumps = "/usr/sbin/qvmanager/Dump/";

// The extensions of the dump files, which are whole: a report reaches its last line.
std::multiset<std::string> dumpsWritten()
{
    std::multiset<std::string> kinds;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator{kDumps, missing}) {
        const std::string kind = entry.path().extension();
        if (kind != ".txt" || fileText(entry.path()).ends_with("Dump File End\n"))
            kinds.insert(kind);
    }
    return kinds;
}

bool wroteReport(Round /*round*/)
{
    return dumpsWritten().contains(".txt");
}

RM_STATUS dump(Round /*round*/)
{
    std::filesystem::remove_all(kDumps);
    return LRM_GenerateDump({}, portName(0));
}

// The controller's own dumps of a converged function, after its text report. The FAT dump has a report of its own.
RM_STATUS dumpController(Round /*round*/)
{
    std::filesystem::remove_all(kDumps);
    setTreeValue(kController + "/FATData/FATDataValid", "True");
    const HBA_NAME nic = functionName(kNic);
    RM_STATUS status = LRM_GenerateDump({}, nic);
    for (const auto take :
         {LRM_RetrieveFATDump2, +[](HBA_NAME port) { return LRM_GenerateEfdDump(port, RM_SNAPSHOT_DDR, 0); },
          +[](HBA_NAME port) { return LRM_GenerateCoreDump(port, nullptr); }}) {
        if (status == RM_STATUS_OK)
            status = take(nic);
    }
    return status;
}

uint32_t sessionCount()
{
    ListOf<RM_SESSION_LIST> sessions{4};
    return LRM_iSCSI_GetSessions(functionName(kInitiator), kArrayTarget, sessions) == 0 ? sessions->count : 0;
}

RM_STATUS logIn(Round /*round*/)
{
    if (treeHas(kInitiator + "/Target0"))
        removeTreeNode(kInitiator + "/Target0");
    const RM_IP_INFO portal = ipAddress("192.0.2.20", 3260);
    const HBA_NAME port = functionName(kInitiator);
    if (const RM_STATUS status = LRM_iSCSI_AddTarget(port, 0, kArrayTarget, &portal, nullptr, nullptr))
        return status;
    return LRM_iSCSI_TargetLogin(port, kArrayTarget, 0, &portal, nullptr, nullptr);
}

RM_STATUS setFlowControl(Round round)
{
    const RM_CEE_PFC pfc{.priorityBitmap = 1U << round % 8, .feature = {.enabled = round % 2}};
    return LRM_CNA_SetPFC(functionName(kNic), &pfc);
}

bool hasFlowControl(Round round)
{
    RM_CEE_PFC pfc{};
    return LRM_CNA_GetPFC(functionName(kNic), &pfc, 1) == RM_STATUS_OK && pfc.priorityBitmap == 1U << round % 8 &&
           pfc.feature.enabled == round % 2;
}

RM_STATUS askInBand(Round /*round*/)
{
    static const Daemon daemon;
    return RRM_QueryHBA(nameFrom("feae"), kDaemonPort);
}

// The library serves commands on loopback in this process, answering as the test daemon does, so that the sweep
// reaches both ends of the transport.
int32_t answerOverTcp(void* request, uint32_t length, uint32_t tag, uint32_t connection)
{
    const auto* bytes = static_cast<const uint8_t*>(request);
    const Bytes response = answerCommand({bytes, bytes + length});
    return static_cast<int32_t>(
        OOB_SendMgmtResponseCommandFunc(0, response.data(), static_cast<uint32_t>(response.size()), tag, connection));
}

void serveOverTcp()
{
    // It stops before the daemon's state goes at the end of the process.
    struct Server {
        Server()
        {
            RM_STATUS started = RM_STATUS_ERROR;
            OOB_RegisterForCTEventsFunc(kPort, 0, answerOverTcp, nullptr, &started);
            EXPECT_EQ(started, 0U);
        }
        ~Server() { OOB_UnregisterForCTEventsFunc(0); }
    };
    putFile("/etc/tavrinRMConfig", "SecureManagement:disabled\n");
    static const Server server;
}

// Whether the run under way has a fault, which may keep an answer from coming.
bool gFaulty = false;

// Each round starts the client, connects afresh and stops the client again. An answer that cannot come is waited for
// until the transport's deadline, which its threads keep on the clock of the process; so once a command with a fault
// has taken far longer than it does without, the clock is moved on for it. One without a fault always gets its answer,
// however slow the machine.
RM_STATUS overTcp(RM_STATUS (*command)())
{
    using namespace std::chrono_literals;
    auto answer = std::async(std::launch::async, [command] {
        RM_STATUS status = OOB_TvnOBTcpSockInit();
        if (status == RM_STATUS_OK)
            status = command();
        const RM_STATUS stopped = OOB_TvnOBTcpSockUninit();
        return status != RM_STATUS_OK ? status : stopped;
    });
    if (gFaulty && answer.wait_for(500ms) == std::future_status::timeout) {
        while (answer.wait_for(20ms) == std::future_status::timeout)
            advanceClock(1s);
    }
    return answer.get();
}

RM_STATUS askOverTcp(Round /*round*/)
{
    return overTcp([] { return RRM_QueryHBA(directHandle(), kDaemonPort); });
}

// Several frames long.
Bytes resource(Round round)
{
    return pattern(10'000, round);
}

RM_STATUS sendOverTcp(Round round)
{
    std::filesystem::remove("received/remote.bin");
    clientRepository = "repository/";
    putFile(clientRepository + "local.bin", resource(round));
    return overTcp([] { return RRM_SendSoftwareResource(directHandle(), kDaemonPort, "remote.bin", "local.bin", 0); });
}

const Road kRoads[] = {
    {"AttributesJxi3", "orvela", readPort},
    {"AttributesBrisko", "brisko", readPort},
    {"AttributesFcoe", "nerith", readPort},
    {"AttributesNic", "nerith", readNic},
    {"BootParametersJxi3", "orvela", setBootDevice, hasBootDevice},
    {"BootParametersBrisko", "brisko", setBootDevice, hasBootDevice},
    {"DownloadPrg", "orvela", [](Round round) { return download("x.prg", prg(program(round))); }, runsProgram},
    {"DownloadAll", "orvela", downloadAll, runsProgram},
    {"DownloadGrp", "brisko", [](Round round) { return download("x.grp", groupFile(round)); },
     [](Round round) { return sim::object(0, "/prg") == groupFile(round); }},
    {"DownloadUfi", "nerith", [](Round round) { return download("x.ufi", ufi({buildOf(round)})); },
     [](Round round) { return treeValue(kController + "/FirmwareVersionOnFlash") == buildOf(round); }},
    {"DownloadAsic", "gorvik", downloadToAsic,
     [](Round round) { return hex(sim::get("board/0", "/asic/flashed").get<std::string>()) == asicFirmware(round); }},
    {"DownloadSigned", securedAdapter(), downloadSigned, runsSignedProgram},
    {"DownloadWholeFlash", "jorunde", [](Round round) { return download("x.dwc", aif(programArea(round))); },
     holdsProgramArea},
    {"NameChangeJxi3", "orvela", changeNames, hasNames},
    {"NameChangeBrisko", "brisko", changeNames, hasNames},
    {"LoopbackJxi3", "orvela", runLoopback},
    {"LoopbackBrisko", "brisko", runLoopback},
    {"LoopbackNic", "nerith", runConvergedLoopback},
    {"DumpAsic", "gorvik", dump, wroteReport},
    {"DumpJxi3", "orvela", dump, wroteReport},
    {"DumpBrisko", "brisko", dump, wroteReport},
    {"DumpController", "nerith", dumpController,
     [](Round) {
         return dumpsWritten() == std::multiset<std::string>{".core", ".efd", ".fat", ".txt", ".txt"};
     }},
    {"IscsiLogin", "nerith", logIn, [](Round) { return sessionCount() == 1; }},
    {"FlowControl", "nerith", setFlowControl, hasFlowControl},
    {"RemoteCommand", "orvela", askInBand},
    {"RemoteCommandTcp", "orvela", askOverTcp, nullptr, serveOverTcp, Calls::Sockets},
    {"RemoteTransferTcp", "orvela", sendOverTcp,
     [](Round round) { return fileBytes("received/remote.bin") == resource(round); }, serveOverTcp, Calls::Sockets},
};

// Which of the calls to fail, counted from 1: all when `runs` allows it, else the first of each kind and an even
// spread.
std::set<unsigned> sample(const std::vector<Json>& calls, size_t runs)
{
    const size_t stride = std::getenv("RIZED_FULL_SWEEP") != nullptr ? 1 : calls.size() / runs + 1;
    std::set<std::string> kinds;
    std::set<unsigned> chosen;
    for (unsigned n = 1; n <= calls.size(); ++n) {
        const Json& call = calls[n - 1];
        if (kinds.insert(call.at("call").dump() + call.value("command", Json{}).dump()).second || n % stride == 0)
            chosen.insert(n);
    }
    return chosen;
}

std::ptrdiff_t openDescriptors()
{
    return std::distance(std::filesystem::directory_iterator{"/proc/self/fd"}, {});
}

class FaultSweep : public testing::TestWithParam<Road> {
protected:
    // One run in which `times` calls fail from the n-th on; none for 0. Leaves the journal as the road wrote it in
    // `calls`.
    RM_STATUS travel(unsigned n, unsigned times = 1)
    {
        const Road& road = GetParam();
        const size_t socketsBefore = sockets::openSockets();
        RM_STATUS status = RM_STATUS_OK;
        ++round_;
        sim::clearJournal();
        sockets::clearJournal();
        if (n != 0)
            fail(n, times);
        gFaulty = n != 0;
        outputOf([&] { status = road.travel(round_); });
        sim::clearFaults();
        calls = road.calls == Calls::Platform ? sim::journal() : sockets::journal();
        sockets::clearFaults();

        EXPECT_TRUE(nothingIsHeld());
        // The other end of a connection closes it when it notices.
        EXPECT_TRUE(eventually([&] { return sockets::openSockets() <= socketsBefore; })) << "a connection is left open";
        if (status == RM_STATUS_OK && road.tookEffect != nullptr) {
            EXPECT_TRUE(road.tookEffect(round_)) << "reported as done";
        }
        return status;
    }

    std::vector<Json> calls;
    std::vector<Json> usual;

private:
    // The n-th of the usual calls. Threads that wait in the background make some calls of a kind more often in one
    // run than in another, so a socket call is known by its place among those of its kind.
    void fail(unsigned n, unsigned times)
    {
        if (GetParam().calls == Calls::Platform) {
            sim::failCalls({}, {.nth = n, .times = times});
            return;
        }
        const Json& call = usual.at(n - 1);
        const auto nth = std::count(usual.begin(), usual.begin() + n, call);
        sockets::failCalls(call.at("call"), static_cast<unsigned>(nth), times);
    }

    Round round_ = 0;
};

TEST_P(FaultSweep, LeavesNothingBehindAndTheNextAttemptSucceeds)
{
    constexpr size_t kCallBudget = 1200;
    startOn({{"extends", "san"}, {"adapters", adapters({GetParam().adapter})}});
    shortenBlockingWaits();
    if (GetParam().prepare != nullptr)
        GetParam().prepare();
    ASSERT_EQ(travel(0), 0U);
    ASSERT_EQ(travel(0), 0U); // the first one also filled caches
    ASSERT_FALSE(calls.empty());
    usual = calls;
    const auto descriptors = openDescriptors();

    for (const unsigned n : sample(usual, kCallBudget / usual.size() + 1)) {
        SCOPED_TRACE(formatText("call %u of %zu, usually %.200s", n, usual.size(), usual[n - 1].dump().c_str()));
        // A lasting fault also strikes the retries and the clearing up.
        for (const unsigned times : {1U, sim::kAlways}) {
            SCOPED_TRACE(times == 1 ? "once" : "and all after it");
            travel(n, times);
        }
        ASSERT_EQ(travel(0), 0U);
        ASSERT_LE(openDescriptors(), descriptors);
    }
}

INSTANTIATE_TEST_SUITE_P(On, FaultSweep, testing::ValuesIn(kRoads), testing::PrintToStringParamName());

// The adapters are found once for each load of the library, so each start needs a process.
PEER(StartsAndStops)
{
    shortenBlockingWaits();
    outputOf([] { LRM_InitLib(); });
    sim::clearFaults();
    sim::keepJournal(false);
    readAttributes(portName(0));
    EXPECT_TRUE(nothingIsHeld());
    EXPECT_EQ(LRM_ExitLib(), 0U);
}

class StartUpSweep : public testing::TestWithParam<const char*> {};

TEST_P(StartUpSweep, LeavesALibraryThatAnswersAndStops)
{
    constexpr size_t kStarts = 8;
    sim::installHost(adapters({GetParam()}));
    ASSERT_TRUE(runPeer("StartsAndStops"));
    const std::vector<Json> usual = sim::journal();
    ASSERT_FALSE(usual.empty());

    for (const unsigned n : sample(usual, kStarts)) {
        sim::failCalls({}, {.nth = n});
        EXPECT_TRUE(runPeer("StartsAndStops")) << "call " << n << ", " << usual[n - 1];
    }
}

INSTANTIATE_TEST_SUITE_P(On, StartUpSweep, testing::Values("orvela", "brisko", "nerith"),
                         [](auto kind) { return kind.param; });

} // namespace
} // namespace rized::test
