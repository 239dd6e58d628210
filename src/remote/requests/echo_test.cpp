// The echo test: the peer sends the data back with every bit inverted.
#include "frame/guarded.h"
#include "remote/requests/request.h"

#include <rized/remote.h>

namespace rized {
namespace {

constexpr ct::Field kDataLength{108};
constexpr ct::Field kResponseLength{112};
constexpr ct::Field kSequence{116};
constexpr size_t kDataOffset = 120;
constexpr uint32_t kTimeoutSeconds = 2;

void writePattern(ByteSpan data, const RM_CT_TEST_PARAMS& params)
{
    ByteWriter writer{data, ByteOrder::Host};
    if (params.Pattern == RM_CT_PATTERN_BYTES) {
        for (size_t i = 0; i < data.size(); ++i)
            writer.u8(static_cast<uint8_t>(i));
    } else if (params.Pattern == RM_CT_PATTERN_WORDS || params.Pattern == RM_CT_PATTERN_FIXED) {
        for (uint32_t i = 0; i < data.size() / kWordSize; ++i)
            writer.u32(params.Pattern == RM_CT_PATTERN_WORDS ? i : params.PatternWord);
    }
}

// A byte that never arrived is a difference too.
bool isEchoed(ByteView sent, ByteView received, size_t count)
{
    for (size_t offset = kDataOffset; offset < kDataOffset + count; ++offset) {
        if (offset < received.size() && (sent[offset] ^ received[offset]) == UINT8_MAX)
            continue;
        trace(Log::Always, "\nCT_Test: Data Error: Logging entire Command and Response");
        trace(Log::Always, "\nFirst Data Error at Data Offset %04zx, Buffer Offset %04zx", offset - kDataOffset,
              offset);
        traceBytes(Log::Always, sent, "TEST:Command");
        traceBytes(Log::Always, received, "TEST:Response");
        return false;
    }
    return true;
}

RM_STATUS runEchoTest(const ct::Target& target, RM_CT_TEST_PARAMS& params)
{
    trace(Log::Entry, "\n\nRRM_Test:");
    if (params.DataLength > UINT32_MAX - kDataOffset)
        return RM_STATUS_ERROR_ARG;

    const uint32_t responseSize = responseSizeFor(target.host);
    RemoteRequest request{target, RM_CT_CLASS_MANAGEMENT, ct::Command::Test, kDataOffset + params.DataLength,
                          responseSize};
    const ct::Frame frame = request.frame();
    frame.set(kDataLength, params.DataLength);
    frame.set(kResponseLength, params.ResponseLength);
    frame.set(kSequence, params.Sequence++);
    writePattern(frame.bytes().subspan(kDataOffset), params);

    if (const RM_STATUS status = request.send({"RRM_Test"}, kTimeoutSeconds); status != RM_STATUS_OK) {
        trace(Log::Always, "\nRRM_Test: IssueMgmtCmd status error: rmStatus=%08x", status);
        return status;
    }
    const auto compared = std::min<size_t>({params.DataLength, params.ResponseLength, responseSize - kDataOffset});
    return isEchoed(frame.bytes(), request.answer().bytes(), compared) ? RM_STATUS_OK : RM_STATUS_ERROR;
}

} // namespace
} // namespace rized

using namespace rized;

RM_STATUS RRM_Test(HBA_NAME host, HBA_NAME targetPort, RM_CT_TEST_PARAMS* params)
{
    if (params == nullptr)
        return RM_STATUS_ERROR_ARG;
    return guarded([&] { return runEchoTest({host, targetPort}, *params); });
}
