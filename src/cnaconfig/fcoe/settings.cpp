// Between the public FIP and forwarder records and those of the adapter access library.
#include "cnaconfig/fcoe/settings.h"

#include "cnaconfig/counted_list.h"
#include "cnaconfig/fcoe/debug_log.h"
#include "frame/board_map.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "frame/timer.h"
#include "frame/wwn_checks.h"

#include <rized/features.h>

#include <optional>

namespace rized {
namespace {

constexpr uint8_t kNoNameByte = 0xFF;

/// How the log speaks of a call.
struct Texts {
    const char* function;
    const char* before;
    const char* after;
};

constexpr Texts kGetParams{"NQD_FCoEGetParams", "Before NQD GetFIPParam", "After NQD GetFIPParam"};
constexpr Texts kSetParams{"NQD_FCoESetParams", "Before NQD SetFIPParam", "After NQD SetFIPParam"};
constexpr Texts kGetConnectList{"NQD_FCoEGetFCFConnectList", "Before NQD GetFCFConnectList",
                                "After NQD GetFCFConnectList"};
constexpr Texts kSetConnectList{"NQD_FCoESetFCFConnectList", "Before NQD SetFCFConnectList",
                                "After NQD SetFCFConnectList"};
constexpr Texts kGetFcfList{"NQD_FCoEGetFCFList", "Before GetNQD FCF List", "After Get NQD FCF List"};

class FcoeFunction {
public:
    explicit FcoeFunction(HBA_NAME port) : board_{TvnGetBoardNumber(port)}
    {
        uint32_t fcoe = 0;
        if (board_ == kNoBoard)
            status_ = RM_STATUS_ERROR_ILLEGAL_WWN;
        else if (lookupStatus_ = _IntGetHBAFeature(port, RM_FEATURE_FCOE, &fcoe); lookupStatus_ == 0 && fcoe == 0)
            status_ = RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
    }

    explicit operator bool() const { return status_ == RM_STATUS_OK; }
    RM_STATUS status() const { return status_; }

    /// Runs `call(board, &record)`, with the record logged before and after it.
    template <typename Record, typename Call>
    uint32_t exchange(const Texts& texts, Record& record, Call call) const
    {
        logRecord(texts.before, lookupStatus_, record);
        const uint32_t result = timed(board_, texts.function, [&] { return call(board_, &record); });
        logRecord(texts.after, result, record);
        return result;
    }

private:
    int board_;
    RM_STATUS status_ = RM_STATUS_OK;
    RM_STATUS lookupStatus_ = RM_STATUS_OK;
};

void copyName(ByteSpan to, ByteView name, bool inUse)
{
    if (inUse && !allBytesAre(name, 0))
        copyBytes(to, name);
    else
        std::ranges::fill(to, kNoNameByte);
}

void flagName(uint32_t& flags, uint32_t flag, ByteView name)
{
    if (ValidateWwn(toName(name)) == RM_STATUS_OK)
        flags = allBytesAre(name, kNoNameByte) ? flags & ~flag : flags | flag;
}

void copyForwarder(const NqdForwarder& forwarder, RM_FCOE_FCF_ENTRY& entry)
{
    copyBytes(entry.fabric_name, forwarder.fabric_name);
    copyBytes(entry.switch_name, forwarder.switch_name);
    copyBytes(entry.Mac, forwarder.Mac);
    entry.State = forwarder.State;
    copyBytes(entry.data, forwarder.data);
    copyBytes(entry.FCMap, forwarder.FCMap);
    entry.LKA_Period = forwarder.LKA_Period;
    entry.Priority = static_cast<uint16_t>(forwarder.Priority);
}

std::optional<ForwarderBuffer> allocateForwarders(uint32_t room)
{
    try {
        return ForwarderBuffer{room};
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace

RM_STATUS TVN_CNA_FCOE_GetFIPParams(HBA_NAME port, RM_FCOE_FIP_PARAMS& params)
{
    const FcoeFunction function{port};
    if (!function)
        return function.status();

    NqdFipParams record{.version = NQD_FCOE_RECORD_VERSION};
    if (const uint32_t result = function.exchange(kGetParams, record, NQD_FCoEGetParams); result != NQD_OK)
        return result;
    params.version = record.version;
    copyBytes(params.FCMap, record.FCMap);
    params.VLanValid = record.VLanValid;
    params.VLanId = record.VLanId;
    return RM_STATUS_OK;
}

RM_STATUS TVN_CNA_FCOE_SetFIPParams(HBA_NAME port, const RM_FCOE_FIP_PARAMS& params)
{
    const FcoeFunction function{port};
    if (!function)
        return function.status();

    NqdFipParams record{.version = NQD_FCOE_RECORD_VERSION, .VLanValid = params.VLanValid, .VLanId = params.VLanId};
    copyBytes(record.FCMap, params.FCMap);
    return function.exchange(kSetParams, record, NQD_FCoESetParams);
}

RM_STATUS TVN_CNA_FCOE_GetFCFConnectList(HBA_NAME port, RM_FCOE_FCF_CONNECT_LIST& list)
{
    const FcoeFunction function{port};
    if (!function)
        return function.status();

    NqdConnectList record{.version = NQD_FCOE_RECORD_VERSION, .numberOfEntries = 1};
    if (const uint32_t result = function.exchange(kGetConnectList, record, NQD_FCoEGetFCFConnectList); result != NQD_OK)
        return result;

    list.version = record.version;
    list.numberOfEntries = record.numberOfEntries;
    list.maxNumOfEntries = record.maxNumOfEntries;

    const bool inUse = record.numberOfEntries != 0;
    RM_FCOE_FCF_CONNECT_ENTRY& entry = list.entry[0];
    entry.flags = inUse ? record.flags : record.flags & ~RM_FCF_CONNECT_FABRIC_NAME;
    entry.vlan_id = inUse ? record.vlan_id : 0;
    copyName(entry.fabric_name, record.fabric_name, inUse);
    copyName(entry.switch_name, record.switch_name, inUse);
    return RM_STATUS_OK;
}

RM_STATUS TVN_CNA_FCOE_SetFCFConnectList(HBA_NAME port, RM_FCOE_FCF_CONNECT_LIST& list)
{
    const FcoeFunction function{port};
    if (!function)
        return function.status();

    RM_FCOE_FCF_CONNECT_ENTRY& entry = list.entry[0];
    flagName(entry.flags, RM_FCF_CONNECT_SWITCH_NAME, entry.switch_name);
    flagName(entry.flags, RM_FCF_CONNECT_FABRIC_NAME, entry.fabric_name);
    entry.flags |= RM_FCF_CONNECT_ALWAYS;

    NqdConnectList record{.version = list.version,
                          .numberOfEntries = list.numberOfEntries,
                          .maxNumOfEntries = list.maxNumOfEntries,
                          .flags = static_cast<uint16_t>(entry.flags),
                          .vlan_id = entry.vlan_id};
    copyBytes(record.fabric_name, entry.fabric_name);
    copyBytes(record.switch_name, entry.switch_name);
    return function.exchange(kSetConnectList, record, NQD_FCoESetFCFConnectList);
}

RM_STATUS TVN_CNA_FCOE_GetFcfList(HBA_NAME port, RM_FCOE_FCF_LIST& list)
{
    const FcoeFunction function{port};
    if (!function)
        return function.status();

    std::optional<ForwarderBuffer> forwarders = allocateForwarders(list.count);
    if (!forwarders)
        return RM_STATUS_ERROR_MALLOC;

    const auto fill = [](uint32_t board, ForwarderBuffer* buffer) {
        return NQD_FCoEGetFCFList(board, buffer->forLibrary());
    };
    if (function.exchange(kGetFcfList, *forwarders, fill) != NQD_OK) {
        list.count = forwarders->head().count;
        return RM_STATUS_ERROR_LIBNQD;
    }

    list.count = static_cast<uint32_t>(forwarders->size());
    list.ActiveFCFs = forwarders->head().ActiveFCFs;
    for (size_t index = 0; index < list.count; ++index)
        copyForwarder((*forwarders)[index], roomOf(list)[index]);
    return RM_STATUS_OK;
}

} // namespace rized
