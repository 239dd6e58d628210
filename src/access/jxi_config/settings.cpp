// The configuration commands of a JXI-4 adapter.
#include "access/jxi_config/settings.h"

#include "access/jxi_config/command.h"
#include "access/mailbox.h"
#include "base/bytes.h"
#include "frame/log.h"
#include "platform/nqd.h"

#include <rized/status.h>

namespace rized {
namespace {

constexpr size_t kTextSize = 32;
constexpr size_t kTextWords = kTextSize / sizeof(uint32_t);

constexpr uint32_t kBootConfigValid = 0x100;

constexpr size_t kFeatureHeadWords = 2; // the feature and the length of its parameters
constexpr size_t kFeatureHeadSize = kFeatureHeadWords * sizeof(uint32_t);

constexpr size_t kPortNumberWord = 2;
constexpr uint32_t kFibreChannelPortNames = 1;

constexpr uint32_t kAttributesPayloadSize = 620;
constexpr size_t kBootVersionsWord = 97;

constexpr uint32_t kVpdPayloadSize = 1040;
constexpr uint32_t kVpdSize = 1024;
constexpr uint32_t kVpdV0Request = 2U << 16;

/// Sends a command whose outcome is logged whatever it is.
void sendTraced(uint32_t board, JxiConfigCommand& command, const char* function)
{
    command.send(board);
    traceLine(Log::Firmware, "[%s] MBX: nqdStat=%x, jxiConfigStat=%x, SubCmdStat=%d\n", function,
              command.libraryStatus(), command.mailboxStatus(), command.status());
}

RM_STATUS getVpd(uint32_t board, JxiConfigCommand& command, const char* function, const char* name, ByteSpan buffer,
                 uint32_t& length)
{
    if (!IsIssueMboxV2ExtSupported(board))
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    if (buffer.size() < kVpdSize)
        return RM_STATUS_ERROR_INSUFFICIENT_BUFF;

    command.send(board);
    command.traceFailure(function, name);
    if (command.libraryStatus() != NQD_OK)
        length = 0;
    if (command.result() != RM_STATUS_OK)
        return command.result();
    if (command.responseLength() < command.actualResponseLength())
        return RM_STATUS_ERROR_INSUFFICIENT_BUFF;

    copyBytes(buffer, command.dataBytes(0, kVpdSize));
    length = std::min(command.responseLength(), kVpdSize);
    return RM_STATUS_OK;
}

} // namespace

bool IsIssueMboxV2ExtSupported(uint32_t board)
{
    NqdDriverInfo info{.drvInfoVer = NQD_DRIVER_INFO_V4};
    if (const uint32_t result = NQD_GetDrvInfo(board, &info); result != NQD_OK) {
        trace(Log::Firmware, "[IsIssueMboxV2ExtSupported]NQD_GetDrvInfo (v4)returned: %d for board: %d", result, board);
        return false;
    }
    return info.jxiLevel == kJxi4Level && (info.featureList & NQD_FEATURE_EXTENDED_MBOX) != 0;
}

RM_STATUS SC_PerformCommonGetBootConfig(uint32_t board, uint8_t& value)
{
    JxiConfigCommand command{{.opcode = COMMON_GET_BOOT_CONFIG}};
    command.send(board);
    if (command.result() == RM_STATUS_OK)
        value = command.data(0);
    return command.result();
}

RM_STATUS SC_PerformCommonSetBootConfig(uint32_t board, uint8_t value)
{
    JxiConfigCommand command{{.opcode = COMMON_SET_BOOT_CONFIG, .requestLength = 4}};
    command.setData(0, kBootConfigValid | value);
    command.send(board);
    return command.result();
}

RM_STATUS SC_GetPhyConfig(uint32_t board, PhyConfig& config)
{
    JxiConfigCommand command{{.opcode = COMMON_GET_PHY_CONFIG}};
    command.send(board);
    if (command.result() != RM_STATUS_OK)
        return command.result();

    const auto low = [&](size_t word) { return kLowHalf.of(command.data(word)); };
    const auto high = [&](size_t word) { return kHighHalf.of(command.data(word)); };
    config = {low(0), high(0), command.data(1), high(2), low(2), high(3), low(3)};
    return RM_STATUS_OK;
}

RM_STATUS SC_CommonSetFeature(uint32_t board, uint32_t feature, ByteView parameters)
{
    if (parameters.size() > JxiConfigCommand::kEmbeddedDataSize - kFeatureHeadSize)
        return RM_STATUS_ERROR_ARG;

    const uint32_t requestLength = kFeatureHeadSize + parameters.size();
    JxiConfigCommand command{{.opcode = COMMON_SET_FEATURES, .requestLength = requestLength}};
    command.setData(0, feature);
    command.setData(1, parameters.size());
    copyBytes(command.dataBytes(kFeatureHeadWords, parameters.size()), parameters);
    command.send(board);
    return command.result();
}

uint32_t JXI_CFG_GetPortNumber(uint32_t board)
{
    traceLine(Log::Firmware, "[JXI_CFG_GetPortNumber] Entered\n");
    if (!IsIssueMboxV2ExtSupported(board))
        return kNoPortNumber;

    JxiConfigCommand command{{.opcode = COMMON_GET_PORT_NUMBER, .requestLength = 16}};
    sendTraced(board, command, "JXI_CFG_GetPortNumber");
    if (command.succeeded())
        return command.data(kPortNumberWord);

    traceLine(Log::Firmware, "[JXI_CFG_GetPortNumber]: Failed to retrieve the physical port number\n");
    return kNoPortNumber;
}

RM_STATUS JXI_CFG_GetPortName(uint32_t board, std::array<uint8_t, 4>& name)
{
    traceLine(Log::Firmware, "[JXI_CFG_GetPortName] Entered\n");
    if (!IsIssueMboxV2ExtSupported(board))
        return RM_STATUS_ERROR;

    JxiConfigCommand command{{.opcode = COMMON_GET_PORT_NAME, .version = 1, .requestLength = 4}};
    command.setData(0, kFibreChannelPortNames);
    sendTraced(board, command, "JXI_CFG_GetPortName");
    ByteWriter{name, ByteOrder::Little}.u32(command.succeeded() ? command.data(0) : 0);
    return command.result();
}

RM_STATUS SC_PerformCommonGetCntlAddlAttributes(uint32_t board, CntlAddlAttributes& attributes)
{
    if (!IsIssueMboxV2ExtSupported(board))
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    JxiConfigCommand command{{.opcode = COMMON_GET_CNTL_ADDL_ATTRIBUTES, .externalSize = kAttributesPayloadSize}};
    command.send(board);
    command.traceFailure("SC_PerformCommonGetCntlAddlAttributes", "COMMON_GET_CNTL_ADDL_ATTRIBUTES");
    if (command.result() != RM_STATUS_OK)
        return command.result();

    const auto version = [&](size_t index) { return command.text(kBootVersionsWord + index * kTextWords, kTextSize); };
    attributes = {version(0), version(1), version(2), version(3)};
    return RM_STATUS_OK;
}

RM_STATUS SC_GetVPD_V0(uint32_t board, ByteSpan buffer, uint32_t& length)
{
    JxiConfigCommand command{{.opcode = COMMON_GET_VPD_DATA, .externalSize = kVpdPayloadSize}};
    command.setData(0, kVpdV0Request);
    return getVpd(board, command, "SC_GetVPD_V0", "COMMON_GET_VPD_DATA_V0", buffer, length);
}

RM_STATUS SC_GetVPD_V1(uint32_t board, uint8_t selector, ByteSpan buffer, uint32_t& length)
{
    JxiConfigCommand command{
        {.opcode = COMMON_GET_VPD_DATA, .version = 1, .selector = selector, .externalSize = kVpdPayloadSize}};
    return getVpd(board, command, "SC_GetVPD_V1", "COMMON_GET_VPD_DATA_V1", buffer, length);
}

RM_STATUS JXI_CFG_GetFwVersion(uint32_t board, FirmwareVersionTexts& versions)
{
    traceLine(Log::Firmware, "[JXI_CFG_GetFwVersion] Entered\n");
    if (!IsIssueMboxV2ExtSupported(board))
        return RM_STATUS_ERROR_NOT_SUPPORTED;

    JxiConfigCommand command{{.opcode = COMMON_GET_FW_VERSION, .requestLength = 2 * kTextSize}};
    sendTraced(board, command, "JXI_CFG_GetFwVersion");
    if (!command.succeeded()) {
        traceLine(Log::Firmware, "[JXI_CFG_GetFwVersion]: Failed to retrieve the firmware version\n");
        return RM_STATUS_ERROR;
    }
    versions = {command.text(0, kTextSize), command.text(kTextWords, kTextSize)};
    return RM_STATUS_OK;
}

RM_STATUS CLU_JXI_CFG_GetFwVersion(uint32_t board, std::string& first, std::string& second)
{
    FirmwareVersionTexts versions;
    const RM_STATUS status = JXI_CFG_GetFwVersion(board, versions);
    if (status == RM_STATUS_OK) {
        first = std::move(versions.first);
        second = std::move(versions.second);
    }
    return status;
}

} // namespace rized
