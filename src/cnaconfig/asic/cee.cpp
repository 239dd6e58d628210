// Between the public CEE, ETS and FIP records and the FCoE ASIC's commands.
#include "cnaconfig/asic/cee.h"

#include "cnaconfig/asic/channel.h"
#include "cnaconfig/asic/commands.h"
#include "cnaconfig/asic/maintenance.h"
#include "frame/board_vpd.h"

#include <algorithm>

namespace rized {
namespace {

constexpr uint32_t kRecordVersion = 1;

constexpr size_t kValueReplySize = 8;
constexpr uint32_t kParameter2RequestSize = 12; // what the ASIC expects to be asked for, though it answers with 8

constexpr size_t kEtsReplySize = 84;
constexpr size_t kEtsPayloadSize = 20;
constexpr uint32_t kEtsGroups = 3;
constexpr int kWholeBandwidth = 100;
constexpr std::array<uint8_t, 8> kEtsFixedList1{1, 2};
constexpr std::array<uint8_t, 8> kEtsFixedList2{2, 3, 3};

constexpr size_t kFipReplySize = 36;
constexpr size_t kFipPayloadSize = 28;
constexpr uint8_t kFipDefaultValue = 2;
constexpr uint16_t kFipKeepValue = 0xFFFF;

constexpr uint64_t kFcfHeaderSize = 16;
constexpr uint64_t kFcfEntrySize = 44;
constexpr size_t kFcfEntryGap = 4;

bool CheckForGorvikPhase2Fw(uint32_t board)
{
    PelkoInitInfo init;
    return CRM_PelkoCmd_GetInit(board, init) == RM_STATUS_OK && init.FwVersion.back() != 0;
}

/// The frame of every operation. A record's `version` is set even when the firmware turns out to be too old.
template <typename Operation>
RM_STATUS onPhase2Asic(uint32_t board, uint32_t* version, Operation operation)
{
    if (!offersAsicFeature(board, RM_FEATURE_CEE_CONFIG))
        return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    return inMaintenanceBracket(board, [&]() -> RM_STATUS {
        if (version != nullptr)
            *version = kRecordVersion;
        return CheckForGorvikPhase2Fw(board) ? operation() : RM_STATUS_ERROR_HARDWARE_UNSUPPORTED;
    });
}

uint32_t portIndexOf(uint32_t board)
{
    return GetHbaChannelNumber(static_cast<int>(board));
}

void readBytes(ByteReader& fields, ByteSpan to)
{
    copyBytes(to, fields.bytes(to.size()));
}

void decodeEtsInfo(ByteReader fields, RM_ETS_PG_INFO& info)
{
    std::ranges::generate(info.header, [&] { return fields.u32(); });
    for (RM_ETS_PG& set : info.sets) {
        set.groupCount = fields.u32();
        readBytes(fields, set.priorityBitmaps);
        readBytes(fields, set.bandwidths);
    }
    std::ranges::generate(info.values, [&] { return static_cast<uint8_t>(fields.u32()); });
    copyBytes(info.fixedList1, kEtsFixedList1);
    copyBytes(info.fixedList2, kEtsFixedList2);
}

bool isValid(const RM_ETS_PG& groups)
{
    return groups.groupCount == kEtsGroups &&
           groups.bandwidths[0] + groups.bandwidths[1] + groups.bandwidths[2] == kWholeBandwidth &&
           (groups.priorityBitmaps[0] & groups.priorityBitmaps[1] & groups.priorityBitmaps[2]) == 0;
}

void decodeFipParams(ByteReader fields, RM_GORVIK_FIP_PARAMS& params)
{
    const uint32_t mode = fields.u32();
    params.mode = static_cast<uint8_t>(mode);
    if (mode == 0) {
        params.layout.mode0.value1 = fields.u32();
        params.layout.mode0.value2 = fields.u16();
        return;
    }
    auto& layout = params.layout.mode1;
    readBytes(fields, layout.name1);
    readBytes(fields, layout.name2);
    layout.value1 = fields.u8();
    layout.value2 = fields.u8();
    layout.readOnlyValue = fields.u16();
    layout.value3 = fields.u16();
}

void encodeFipParams(const RM_GORVIK_FIP_PARAMS& params, ByteWriter fields)
{
    if (params.mode == 0) {
        fields.u32(params.layout.mode0.value1);
        fields.u16(params.layout.mode0.value2);
        return;
    }
    const auto& layout = params.layout.mode1;
    fields.bytes(layout.name1);
    fields.bytes(layout.name2);
    fields.u8(layout.value1 != 0 ? layout.value1 : kFipDefaultValue);
    fields.u8(layout.value2 != 0 ? layout.value2 : kFipDefaultValue);
    fields.u16(kFipKeepValue);
    fields.u16(layout.value3);
}

RM_STATUS decodeFcfList(ByteReader fields, RM_GORVIK_FCF_LIST& list)
{
    const uint32_t delivered = fields.u32();
    if (const uint32_t known = fields.u32(); known > list.count) {
        list.count = known;
        return RM_STATUS_ERROR_MORE_DATA;
    }
    list.count = std::min(delivered, list.count);
    list.value = fields.u32();
    for (RM_GORVIK_FCF_ENTRY& entry : std::span{&list.entries[0], list.count}) {
        fields.skip(kFcfEntryGap);
        readBytes(fields, entry.mac);
        entry.value = fields.u16();
        readBytes(fields, entry.name1);
        readBytes(fields, entry.name2);
        std::ranges::generate(entry.words, [&] { return fields.u32(); });
        std::ranges::generate(entry.halfWords, [&] { return fields.u16(); });
    }
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS CRM_GetAddlParams(uint32_t board, RM_ADDL_CEE_PARAMS& params)
{
    return onPhase2Asic(board, &params.version, [&] {
        std::array<uint8_t, kValueReplySize> reply{};
        RM_STATUS status = askPelko(board, PelkoOpcode::GetCeeParameter1, 0, reply);
        if (status != RM_STATUS_OK)
            return status;
        params.parameter1 = static_cast<uint8_t>(pelkoFields(reply).u32());

        status =
            IssuePelkoCommand(board, PelkoOpcode::GetCeeParameter2, std::array{0U, kParameter2RequestSize}, {}, reply);
        if (status == RM_STATUS_OK)
            params.parameter2 = pelkoFields(reply).u32();
        return status;
    });
}

RM_STATUS CRM_SetCEEParamPfcFlag(uint32_t board, uint32_t flag)
{
    return onPhase2Asic(board, nullptr, [&] { return tellPelko(board, PelkoOpcode::SetPfcFlag, {flag, 0}); });
}

RM_STATUS CRM_GetEtsPgInfo(uint32_t board, RM_ETS_PG_INFO& info)
{
    return onPhase2Asic(board, nullptr, [&] {
        std::array<uint8_t, kEtsReplySize> reply{};
        const RM_STATUS status = askPelko(board, PelkoOpcode::GetEtsGroups, 0, reply);
        if (status == RM_STATUS_OK)
            decodeEtsInfo(pelkoFields(reply), info);
        return status;
    });
}

RM_STATUS CRM_SetEtsPgInfo(uint32_t board, const RM_ETS_PG& groups)
{
    return onPhase2Asic(board, nullptr, [&] {
        if (!isValid(groups))
            return RM_STATUS_ERROR_ARG;
        std::array<uint8_t, kEtsPayloadSize> payload{};
        ByteWriter fields{payload, ByteOrder::Little};
        fields.u32(groups.groupCount);
        fields.bytes(groups.priorityBitmaps);
        fields.bytes(groups.bandwidths);
        return tellPelko(board, PelkoOpcode::SetEtsGroups, {}, payload);
    });
}

RM_STATUS CRM_GetFcoeFipParams(uint32_t board, RM_GORVIK_FIP_PARAMS& params)
{
    return onPhase2Asic(board, &params.version, [&] {
        std::array<uint8_t, kFipReplySize> reply{};
        const RM_STATUS status = askPelko(board, PelkoOpcode::GetFipParams, portIndexOf(board), reply);
        if (status == RM_STATUS_OK)
            decodeFipParams(pelkoFields(reply), params);
        return status;
    });
}

RM_STATUS CRM_SetFcoeFipParams(uint32_t board, RM_GORVIK_FIP_PARAMS& params)
{
    return onPhase2Asic(board, &params.version, [&] {
        std::array<uint8_t, kFipPayloadSize> payload{};
        encodeFipParams(params, {payload, ByteOrder::Little});
        return tellPelko(board, PelkoOpcode::SetFipParams, {params.mode, portIndexOf(board)}, payload);
    });
}

RM_STATUS CRM_GetFcfList(uint32_t board, RM_GORVIK_FCF_LIST& list)
{
    return onPhase2Asic(board, nullptr, [&] {
        std::optional<Bytes> reply = pelkoReplyRoom(kFcfHeaderSize + kFcfEntrySize * list.count);
        if (!reply)
            return RM_STATUS_ERROR_NO_MEMORY;
        const RM_STATUS status = askPelko(board, PelkoOpcode::GetFcfList, portIndexOf(board), *reply);
        return status == RM_STATUS_OK ? decodeFcfList(pelkoFields(*reply), list) : status;
    });
}

} // namespace rized
