// The commands of the FCoE ASIC. Settings are configured at once and become current at the next reset.
#include "model/fcoe_asic.h"

#include "core/boards.h"
#include "core/encoding.h"
#include "model/fcoe_asic_logs.h"
#include "model/product_data.h"

#include <algorithm>

namespace sim {
namespace {

using Answer = std::optional<Bytes>;

// Runs the ASIC's commands against a JSON state that the ports of one adapter share.
// runAsicCommand picks a row of kCommands by the command's first word, accepts checks its form,
// and the row's function then reads or edits the state through the Request. An empty Bytes means
// success without data, while nullopt means refusal. Port settings gather under "configured" until
// reset copies them to "current".
constexpr uint32_t kOperational = 0xABCD0001;
constexpr uint32_t kGolden = 0xABCD0002;
constexpr uint32_t kPorts = 2;
constexpr uint32_t kAsicPorts = 6;
constexpr uint32_t kLifs = 4;
constexpr uint32_t kMaxReadWords = 1024;
constexpr size_t kForwarderSize = 44;

// Borrows both the state and the command bytes for the length of one command. Because asic is a
// reference, functions that take a const Request can still change the state.
struct Request {
    uint32_t board;
    size_t port; // that the command came through
    Json& asic;
    std::span<const uint8_t> bytes;

    // Word 0 is the opcode, and word 2 covers bytes 8 to 11. The index is not checked here, so a
    // function may read just the words that its row's size, or its own check, guarantees.
    uint32_t word(size_t index) const { return static_cast<uint32_t>(getLittle(bytes, 4 * index, 4)); }
    std::string hexAt(size_t offset, size_t size) const { return toHex(bytes.subspan(offset, size)); }
};

void append(Bytes& data, uint64_t value, size_t width = 4)
{
    // The new bytes are added first, so the value lands where the data ended before.
    data.resize(data.size() + width);
    putLittle(data, data.size() - width, width, value);
}

void append(Bytes& data, const Bytes& more)
{
    data.insert(data.end(), more.begin(), more.end());
}

Bytes words(std::initializer_list<uint64_t> values)
{
    Bytes data;
    for (const uint64_t value : values)
        append(data, value);
    return data;
}

Answer done(bool accepted = true)
{
    return accepted ? Answer{Bytes{}} : std::nullopt;
}

Answer store(Json& field, const Json& value)
{
    field = value;
    return done();
}

Answer download(const Request& request)
{
    Json& asic = request.asic;
    const bool golden = asic.at("running") == "golden";
    // The command is 12 bytes and then the image, so an image of 100 bytes needs 112. Widening the
    // length to size_t keeps a huge one from wrapping round in the sum. While the golden image
    // runs, neither maintenance mode nor a sound operational image is needed.
    if (request.bytes.size() != 12 + size_t{request.word(1)} || (request.word(2) != 1 && request.word(2) != 2) ||
        (!golden && (asic.at("maintenance") == false || asic.at("operationalDamaged") == true)))
        return std::nullopt;
    asic["operationalDamaged"] = false;
    // The image waits here as hexadecimal text; the reported version stays the same until a reset
    // into the operational image.
    asic["flashed"] = request.hexAt(12, request.word(1));
    return done();
}

Answer reset(const Request& request)
{
    if (request.word(1) > 1)
        return std::nullopt;
    Json& asic = request.asic;
    asic["running"] = request.word(1) == 1 ? "golden" : "operational";
    asic["maintenance"] = false;
    // This is the one place where configured settings take effect, so getConfig shows the two sets
    // apart until then.
    asic["current"] = asic.at("configured");
    asic["resets"] = asic.at("resets").get<uint32_t>() + 1;
    // The version of an image is the third word of its header.
    if (request.word(1) == 0 && asic.contains("flashed"))
        asic["version"] = asic.at("flashed").get<std::string>().substr(16, 8);
    return done();
}

Answer setMode(const Request& request)
{
    return request.word(1) > 1 ? std::nullopt : store(request.asic["maintenance"], request.word(1) == 1);
}

Answer readMemory(const Request& request)
{
    // Bounds the reply to 4096 bytes before any of it is built.
    if (request.word(2) > kMaxReadWords)
        return std::nullopt;
    Bytes data;
    // Memory is kept by word under its decimal address, so two words from 0x100 are the keys "256"
    // and "260". A word without a key reads as 0.
    for (uint32_t index = 0; index < request.word(2); ++index)
        append(data, request.asic.at("memory").value(std::to_string(request.word(1) + 4 * index), 0U));
    return data;
}

Answer writeMemory(const Request& request)
{
    // The row in kCommands leaves the size open, so the count in word 2 is checked against the
    // real length before the words are read.
    if (request.bytes.size() != 12 + 4 * size_t{request.word(2)})
        return std::nullopt;
    for (uint32_t index = 0; index < request.word(2); ++index)
        request.asic["memory"][std::to_string(request.word(1) + 4 * index)] = request.word(3 + index);
    return done();
}

Answer getInit(const Request& request)
{
    const Json& asic = request.asic;
    Bytes data = words({16, 2112});
    append(data, fromHex(asic.at("version").get<std::string>()));
    append(data, words({asic.at("resets"), asic.at("maintenance") == true ? 1U : 0U,
                        asic.at("running") == "golden" ? kGolden : kOperational, 1}));
    return data;
}

Answer getConfig(const Request& request)
{
    const Json& asic = request.asic;
    Bytes data;
    // Each setting is an array with one value for each of the two ports, and both go out side by
    // side.
    const auto appendPairs = [&](const Json& settings) {
        for (const char* name : {"pauseType", "priority", "fcoeCos", "portType"})
            append(data, words({settings.at(name).at(0), settings.at(name).at(1)}));
    };
    appendPairs(asic.at("configured"));
    append(data, words({asicLogConfigSize(asic), asicPanicLogSize(asic), 1, 0}));
    appendPairs(asic.at("current"));
    append(data, words({asic.at("configured").at("format"), asic.at("current").at("format"), 3}));
    return data;
}

// Counter n of unit u holds 1000 u + n, with a 1 in its high word.
Answer counters(size_t count, uint32_t unit, uint32_t units)
{
    if (unit >= units)
        return std::nullopt;
    Bytes data;
    // The low word goes first: counter 3 of unit 2 is 2003 and then 1, together 0x1000007D3.
    for (size_t index = 0; index < count; ++index)
        append(data, words({uint64_t{1000} * unit + index, 1}));
    return data;
}

Answer getLogData(const Request& request)
{
    const Json& logs = request.asic.at("logs");
    return request.word(1) < logs.size() ? Answer{asicLogData(logs[request.word(1)])} : std::nullopt;
}

Answer getLoopback(const Request& request)
{
    return request.word(1) < kAsicPorts ? Answer{words({request.asic.at("loopback").at(request.word(1))})}
                                        : std::nullopt;
}

Answer setLoopback(const Request& request)
{
    return request.word(1) < kAsicPorts ? store(request.asic["loopback"][request.word(1)], request.word(2))
                                        : std::nullopt;
}

// Changes the setting for the port that the command came through and leaves the other port's value
// alone.
Answer configure(const Request& request, const char* name, size_t word = 1)
{
    return store(request.asic["configured"][name][request.port], request.word(word));
}

Answer setPause(const Request& request)
{
    // The answer can be dropped because store never refuses.
    configure(request, "pauseType");
    return configure(request, "priority", 2);
}

Answer getSfpData(const Request& request)
{
    // The pages belong to the board that was asked, not to the shared ASIC state. Without a serial
    // ID page the command is refused; with one, the diagnostics page must exist too, or value()
    // throws.
    Answer pages = transceiverPage(board(request.board), kSerialIdPage);
    if (pages)
        append(*pages, transceiverPage(board(request.board), kDiagnosticsPage).value());
    return pages;
}

// The loop count of the last diagnostic heads its log.
Answer getDiagLog(const Request& request)
{
    Bytes data = words({1, request.asic.value("diagnosticLoops", 0U)});
    // Zeros fill the rest, and with the 4 bytes of response code the reply has the 2056 that the
    // command asks for.
    data.resize(2052);
    return data;
}

Answer panic(const Request& request)
{
    // The added line makes the panic log non-empty, which its reply then reports.
    request.asic["panicLog"]["lines"].push_back("panic requested by the host");
    return done();
}

Answer setFip(const Request& request)
{
    if (request.word(1) > 1 || request.word(2) >= kPorts)
        return std::nullopt;
    // The command itself names the port, in word 2. The 22 bytes from offset 12 are kept unread
    // and handed back by getFip.
    return store(request.asic["fip"][request.word(2)], {{"mode", request.word(1)}, {"fields", request.hexAt(12, 22)}});
}

Answer getFip(const Request& request)
{
    if (request.word(1) >= kPorts)
        return std::nullopt;
    const Json& fip = request.asic.at("fip").at(request.word(1));
    Bytes data = words({fip.at("mode")});
    append(data, fromHex(fip.at("fields").get<std::string>()));
    // The mode and the fields take 26 bytes; six zeros complete the 32 that follow the response
    // code.
    data.resize(32);
    return data;
}

// A forwarder is the 40 bytes that follow its index, in hexadecimal. "claimedForwarders" replaces the number delivered.
Answer getForwarders(const Request& request)
{
    if (request.word(1) >= kPorts || request.word(2) < 16)
        return std::nullopt;
    const Json& known = request.asic.at("forwarders").at(request.word(1));
    // The 16 bytes are the response code and the three words below, and the test above keeps the
    // subtraction from wrapping. Room for 110 bytes gives (110 - 16) / 44 = 2 entries; if five are
    // known, the reply says 2 delivered and 5 known.
    const size_t delivered = std::min(known.size(), (request.word(2) - 16) / kForwarderSize);
    Bytes data = words({request.asic.value("claimedForwarders", delivered), known.size(), known.empty() ? 0U : 1U});
    for (size_t index = 0; index < delivered; ++index) {
        Bytes entry = words({index});
        append(entry, fromHex(known[index].get<std::string>()));
        entry.resize(kForwarderSize);
        append(data, entry);
    }
    return data;
}

Answer setEts(const Request& request)
{
    return store(request.asic["ets"],
                 {{"groups", request.word(1)}, {"bitmaps", request.hexAt(8, 8)}, {"bandwidths", request.hexAt(16, 8)}});
}

// No switch overrules the groups, so both sets are the same.
Answer getEts(const Request& request)
{
    const Json& ets = request.asic.at("ets");
    Bytes set = words({ets.at("groups")});
    append(set, fromHex(ets.at("bitmaps").get<std::string>() + ets.at("bandwidths").get<std::string>()));
    // Eight bytes here, two sets of 20 and eight words make 80, or 84 with the response code.
    Bytes data = words({1, 8});
    append(data, set);
    append(data, set);
    append(data, words({0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107}));
    return data;
}

// One row of the command table. The reply size in replyAsked includes the response code: getInit
// returns 28 bytes and its row says 32. A row that sets it needs a size of at least 12, or the
// third word might not be there.
struct Command {
    uint32_t opcode;
    size_t size;         // 0 when the command checks it
    uint32_t replyAsked; // what its third word must say; 0 for any
    Answer (*run)(const Request&);
    bool phase2 = false;
};

using R = const Request&;

// The search takes the first row with the opcode, so an opcode must not appear twice. The rows
// with size 0, download and writeMemory, carry data of varying length and compare it with their
// own count.
constexpr auto kCommands = std::to_array<Command>({
    {2, 0, 0, download},
    {3, 12, 0, readMemory},
    {4, 0, 0, writeMemory},
    {7, 12, 32, getInit},
    {8, 12, 96, getConfig},
    {9, 12, 412, [](R request) { return counters(51, request.word(1), kAsicPorts); }},
    {10, 12, 68, [](R request) { return counters(8, request.word(1), kLifs); }},
    {11, 12, 1532, [](R request) { return counters(191, request.word(1), 1); }},
    {12, 12, 0, [](R request) { return Answer{asicLogConfig(request.asic)}; }},
    {13, 12, 0, getLogData},
    {14, 12, 0, [](R request) { return Answer{asicPanicLog(request.asic)}; }},
    {15, 12, 8, getLoopback},
    {16, 12, 0, setPause},
    {17, 12, 0, [](R request) { return configure(request, "fcoeCos"); }},
    {18, 12, 0, [](R request) { return configure(request, "portType"); }},
    {19, 8, 0, [](R request) { return store(request.asic["diagnosticLoops"], request.word(1)); }},
    {20, 12, 0, setLoopback},
    {22, 12, 516, getSfpData},
    {23, 24, 0, [](R request) { return store(request.asic["fru"], request.hexAt(4, 20)); }},
    {24, 12, 24, [](R request) { return Answer{fromHex(request.asic.at("fru").get<std::string>())}; }},
    {25, 12, 0, [](R request) { return store(request.asic["configured"]["format"], request.word(1)); }},
    {32, 12, 2056, getDiagLog},
    {33, 4, 0, panic},
    {34, 40, 0, setFip, true},
    {35, 12, 36, getFip, true},
    {36, 12, 0, getForwarders, true},
    {41, 24, 0, setEts, true},
    {42, 12, 84, getEts, true},
    {43, 12, 0, [](R request) { return store(request.asic["pfcFlag"], request.word(1)); }, true},
    {44, 12, 8, [](R request) { return Answer{words({request.asic.at("pfcFlag")})}; }, true},
    {45, 12, 12, [](R request) { return Answer{words({request.asic.at("ceeParameter2")})}; }, true},
    {0x80000001, 8, 0, reset},
    {0x80000002, 12, 0, setMode},
});

bool accepts(const Command& command, const Request& request)
{
    const size_t size = request.bytes.size();
    // The size comes first, so that the third word exists when it is compared. A phase 2 command
    // is refused when the version's last byte is zero: "01020300" refuses it, "01020301" lets it
    // through.
    return (command.size == 0 ? size >= 12 : size == command.size) &&
           (command.replyAsked == 0 || request.word(2) == command.replyAsked) &&
           !(command.phase2 && request.asic.at("version").get<std::string>().ends_with("00"));
}

} // namespace

bool hasFcoeAsic(uint32_t number)
{
    return board(number).contains("asic");
}

std::optional<Bytes> runAsicCommand(uint32_t number, std::span<const uint8_t> command)
{
    const uint32_t port = board(number).at("portIndex");
    // The state lives with the adapter's first board, so board 3 with port index 1 uses that of
    // board 2. This needs an adapter's boards to be numbered in a row, in the order of their
    // ports.
    const Request request{number, port, editBoard(number - port)["asic"], command};
    const auto* found = std::ranges::find(kCommands, request.word(0), &Command::opcode);
    return found != kCommands.end() && accepts(*found, request) ? found->run(request) : std::nullopt;
}

} // namespace sim
