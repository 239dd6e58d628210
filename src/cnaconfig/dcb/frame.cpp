// Finding a port's node, reading and dumping each DCB record, and carrying a feature's flags into the public record.
#include "cnaconfig/dcb/frame.h"

#include "frame/board_map.h"
#include "frame/capability.h"
#include "frame/guarded.h"

#include <rized/model.h>

namespace rized {
namespace {

// The public records go to the tree layer word for word.
static_assert(RM_CEE_UNCHANGED == kMalKeep);
static_assert(RM_CEE_PRIORITY_GROUPS == kMalPriorityGroups && RM_CEE_MAX_TLV_ENTRIES == kMalMaxAppTlvs);

template <auto read, auto dump, typename Record>
RM_STATUS readAndDump(HBA_NAME name, const char* label, Record& record)
{
    QunaTag port = 0;
    if (const RM_STATUS status = TVN_CNA_GetPortDiscoConfigTags(name, port))
        return status;
    record = {};
    const RM_STATUS status = read(port, record);
    dump(label, status, record);
    return status;
}

} // namespace

RM_STATUS TVN_CNA_GetPortDiscoConfigTags(HBA_NAME name, QunaTag& port)
{
    if (TvnGetBoardNumber(name) == kNoBoard)
        return RM_STATUS_ERROR_ILLEGAL_WWN;
    QunaTag adapter = 0;
    return TvnGetCNAPortDiscoConfigTags(name, &adapter, &port);
}

RM_STATUS readDcb(HBA_NAME name, const char* label, MalLldpProperties& lldp)
{
    return readAndDump<MAL_GetLldpProperties, printMALLLDP>(name, label, lldp);
}

RM_STATUS readDcb(HBA_NAME name, const char* label, MalDcbxPortVars& vars)
{
    return readAndDump<MAL_GetDcbxPortVars, printMALDCBX>(name, label, vars);
}

RM_STATUS readDcb(HBA_NAME name, const char* label, MalPfcProperties& pfc)
{
    return readAndDump<MAL_GetPfcProperties, printMALPFC>(name, label, pfc);
}

RM_STATUS readDcb(HBA_NAME name, const char* label, MalPGProperties& groups)
{
    return readAndDump<MAL_GetPGProperties, printMALGetProp>(name, label, groups);
}

RM_STATUS readDcb(HBA_NAME name, const char* label, MalAppTlvProperties& tlvs)
{
    return readAndDump<MAL_GetAppTlvProperties, printMALTLVProp>(name, label, tlvs);
}

void storeFlags(RM_CEE_FEATURE& feature, uint32_t kind, const MalAdministratorFlags& flags)
{
    feature.kind = kind;
    feature.enabled = flags.Enabled;
    feature.willing = flags.Willing;
    feature.advertise = flags.Advertise;
}

void storeFlags(RM_CEE_FEATURE& feature, uint32_t kind, const MalOperationalFlags& flags)
{
    feature = {.kind = kind, .enabled = flags.OperationalMode, .error = flags.Error, .synced = flags.Synced};
}

RM_STATUS lastFailureOf(std::initializer_list<RM_STATUS> statuses)
{
    RM_STATUS last = RM_STATUS_OK;
    for (const RM_STATUS status : statuses) {
        if (status != RM_STATUS_OK)
            last = status;
    }
    return last;
}

} // namespace rized

RM_STATUS TVN_CNA_GetTags(HBA_NAME name, uint32_t* adapterTag, uint32_t* functionTag, uint32_t* logicalTag,
                          uint32_t* index)
{
    using namespace rized;
    return guarded([&]() -> RM_STATUS {
        // The other two are needed only for an iSCSI function, and the model judges them.
        if (anyNull({adapterTag, functionTag}))
            return RM_STATUS_ERROR_ARG;
        if (TvnGetBoardNumber(name) == kNoBoard)
            return RM_STATUS_ERROR_ILLEGAL_WWN;
        if (capabilityRefused(name, RM_FEATURE_ISTRELMOOR))
            return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
        return TvnGetCNATags(name, adapterTag, functionTag, logicalTag, index);
    });
}
