// The FCoE ASIC keeps each log as a ring of texts.
#include "model/fcoe_asic_logs.h"

#include "core/encoding.h"
#include "model/fcoe_asic.h"

namespace sim {
namespace {

// Lays out the ASIC's logs as little-endian replies built from its JSON state. ringOf places the
// lines of a log and headOf tells where the next one would go; the data reply and the panic log
// use both. The size functions report what getConfig announces, and fields in the state can
// replace those sizes as well as the head and the number of logs.
constexpr size_t kDescriptorSize = 28;
constexpr size_t kNameSize = 20;
constexpr size_t kPanicRegisters = 36;
constexpr size_t kPanicCounts = 148;
constexpr size_t kPanicEntries = 156;

// A text that fills its field has no terminator.
Bytes fieldOf(const std::string& text, size_t width)
{
    Bytes field{text.begin(), text.end()};
    // Shorter text is filled up with zeros and longer text is cut.
    field.resize(width);
    return field;
}

size_t headOf(const Json& log)
{
    // Five lines in a ring of 4 put the head at 1. The remainder is computed even when "head" is
    // given, so entries must not be 0.
    return log.value("head", log.at("lines").size() % log.at("entries").get<size_t>());
}

// The ring, behind a header of zeros.
Bytes ringOf(const Json& log, size_t headerSize)
{
    const size_t entries = log.at("entries");
    const size_t size = log.at("size");
    Bytes data(headerSize + entries * size);
    size_t written = 0;
    for (const Json& line : log.at("lines"))
        putBytes(data, headerSize + (written++ % entries) * size, fieldOf(line, size));
    return data;
}

} // namespace

uint32_t asicLogConfigSize(const Json& asic)
{
    // Counts the descriptors alone, without the 4 bytes that head them in asicLogConfig.
    return asic.value("logConfigSize", static_cast<uint32_t>(asic.at("logs").size() * kDescriptorSize));
}

uint32_t asicPanicLogSize(const Json& asic)
{
    return asic.value("panicLogSize", static_cast<uint32_t>(kAsicCodeSize + asicPanicLog(asic).size()));
}

Bytes asicLogConfig(const Json& asic)
{
    const Json& logs = asic.at("logs");
    Bytes data(4 + logs.size() * kDescriptorSize);
    putLittle(data, 0, 2, asic.value("claimedLogs", logs.size()));
    for (size_t index = 0; index < logs.size(); ++index) {
        const size_t start = 4 + index * kDescriptorSize;
        putLittle(data, start, 2, index);
        putLittle(data, start + 2, 2, logs[index].at("entries"));
        putLittle(data, start + 4, 2, logs[index].at("size"));
        // The name fills bytes 8 to 27 of the 28; bytes 6 and 7 stay zero.
        putBytes(data, start + 8, fieldOf(logs[index].at("name"), kNameSize));
    }
    return data;
}

Bytes asicLogData(const Json& log)
{
    Bytes data = ringOf(log, 4);
    putLittle(data, 0, 2, headOf(log));
    return data;
}

// The type, then each register, holds its own place from 1 on in all four bytes.
Bytes asicPanicLog(const Json& asic)
{
    const Json& log = asic.at("panicLog");
    Bytes data = ringOf(log, kPanicEntries);
    for (size_t place = 1; place <= kPanicRegisters; ++place)
        putLittle(data, 4 * place, 4, place * 0x01010101U);
    putLittle(data, kPanicCounts, 2, log.at("lines").empty() ? 0 : 1);
    putLittle(data, kPanicCounts + 2, 2, log.at("entries"));
    putLittle(data, kPanicCounts + 4, 2, log.at("size"));
    putLittle(data, kPanicCounts + 6, 2, headOf(log));
    return data;
}

} // namespace sim
