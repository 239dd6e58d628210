// Reading and changing the settings of the FCoE ASIC.
#include "cnaconfig/asic/parameters.h"

#include "cnaconfig/asic/cee.h"
#include "cnaconfig/asic/channel.h"
#include "cnaconfig/asic/commands.h"
#include "cnaconfig/asic/maintenance.h"
#include "frame/board_map.h"
#include "frame/board_vpd.h"
#include "frame/guarded.h"
#include "frame/log.h"

namespace rized {
namespace {

uint32_t portIndexOf(uint32_t board)
{
    const bool traced = isTraced(Log::FcoeAsic);
    if (traced)
        rm_printf("\nCalling GetHbaChannelNumber: Board=%d", board);
    const uint32_t index = GetHbaChannelNumber(static_cast<int>(board));
    if (traced)
        rm_printf("\n Port=%d", index);
    return index;
}

PelkoSettings settingsOf(const PelkoPortSettings& ports, uint32_t index, uint32_t format)
{
    return {.PauseType = ports.PauseType.at(index),
            .Priority = ports.Priority.at(index),
            .FcoeCos = ports.FcoeCos.at(index),
            .UifPortType = ports.UifPortType.at(index),
            .FcoeFormat = format};
}

RM_STATUS readParams(uint32_t board, PelkoParams& params)
{
    PelkoConfigInfo config;
    if (const RM_STATUS status = CRM_PelkoCmd_GetConfig(board, config); status != RM_STATUS_OK)
        return status;
    const uint32_t index = portIndexOf(board);
    params.DcxPresent = config.DcxPresent.at(index);
    params.LogConfigSize = config.LogConfigSize;
    params.PanicLogSize = config.PanicLogSize;
    params.FcoeFormatSupported = config.FcoeFormatSupported;
    params.defaults = settingsOf(config.defaults, index, config.FcoeFormat);
    params.current = settingsOf(config.current, index, config.FcoeFormatCurrent);

    PelkoInitInfo init;
    if (const RM_STATUS status = CRM_PelkoCmd_GetInit(board, init); status != RM_STATUS_OK)
        return status;
    params.FwVersion = std::bit_cast<uint32_t>(init.FwVersion);
    params.ResetStatus = init.ResetStatus;
    params.MaintStatus = init.MaintStatus;
    params.FwType = init.FwType;
    return RM_STATUS_OK;
}

// The command always carries both the pause type and the priority.
RM_STATUS CRM_SetPelkoParamPause(uint32_t board, uint32_t PelkoSettings::*field, uint32_t value)
{
    return inMaintenanceBracket(board, [&] {
        PelkoParams params{};
        if (const RM_STATUS status = readParams(board, params); status != RM_STATUS_OK)
            return status;
        params.defaults.*field = value;
        return tellPelko(board, PelkoOpcode::SetPause, {params.defaults.PauseType, params.defaults.Priority});
    });
}

RM_STATUS setValue(uint32_t board, PelkoOpcode opcode, uint32_t value)
{
    return inMaintenanceBracket(board, [&] { return tellPelko(board, opcode, {value, 0}); });
}

} // namespace

RM_STATUS CRM_GetPelkoParams(uint32_t board, PelkoParams& params)
{
    if (HBA_NAME port{}; TvnGetWwpn(static_cast<int>(board), port) != RM_STATUS_OK)
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;
    if (!offersAsicFeature(board, RM_FEATURE_CEE_CONFIG))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    return inMaintenanceBracket(board, [&] { return readParams(board, params); });
}

RM_STATUS CRM_SetPelkoParam(uint32_t board, uint32_t parameter, uint32_t value)
{
    if (!offersAsicFeature(board, RM_FEATURE_CEE_CONFIG))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;

    switch (parameter) {
    case RM_PELKO_PARAM_PAUSE_TYPE:
        return CRM_SetPelkoParamPause(board, &PelkoSettings::PauseType, value);
    case RM_PELKO_PARAM_PAUSE_PRIORITY:
        return CRM_SetPelkoParamPause(board, &PelkoSettings::Priority, value);
    case RM_PELKO_PARAM_FCOE_COS:
        return setValue(board, PelkoOpcode::SetFcoeCos, value);
    case RM_PELKO_PARAM_UIF_PORT_TYPE:
        return setValue(board, PelkoOpcode::SetUifPortType, value);
    case RM_PELKO_PARAM_FCOE_FORMAT:
        return setValue(board, PelkoOpcode::SetFcoeFormat, value);
    case RM_PELKO_PARAM_PFC_FLAG:
        return CRM_SetCEEParamPfcFlag(board, value);
    default:
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    }
}

} // namespace rized

void CRM_XfrPelkoParams(PelkoParams* destination, const PelkoParams* source)
{
    using namespace rized;
    if (anyNull({destination, source}))
        return;

    // The version is little-endian on every host; the other words are in host order.
    PelkoParams converted = *source;
    if constexpr (kHostIsBigEndian)
        converted.FwVersion = byteSwap(converted.FwVersion);
    else
        reverseGroups(writableBytesOf(converted));
    *destination = converted;
}
