// Reading and writing the whole record, and the defaults: customary priorities for the applications that are present,
// and priority groups to match.
#include "cnaconfig/dcb/cee_params.h"

#include "cnaconfig/dcb/application_tlvs.h"
#include "cnaconfig/dcb/frame.h"
#include "cnaconfig/dcb/link_settings.h"
#include "cnaconfig/dcb/priority_groups.h"

#include <algorithm>

namespace rized {
namespace {

constexpr uint32_t kFcoeEthertype = 0x8906;
constexpr uint32_t kFipEthertype = 0x8914;
constexpr uint32_t kRoceEthertype = 0x8915;

// The customary priority of each application, as a bitmap.
constexpr uint32_t kFcoe = 1U << 3;
constexpr uint32_t kIscsi = 1U << 4;
constexpr uint32_t kRoce = 1U << 5;

constexpr uint32_t kAllPriorities = 0xFF;

constexpr uint32_t allBut(uint32_t priorities)
{
    return kAllPriorities & ~priorities;
}

struct DefaultGroups {
    uint32_t applications;
    std::array<uint32_t, 3> bandwidth;
    std::array<uint32_t, 3> members;
    uint32_t group15 = 0;
};

// The first row whose applications are all present holds.
constexpr DefaultGroups kDefaultGroups[] = {
    {kIscsi | kFcoe, {20, 40, 40}, {allBut(kIscsi | kFcoe), kIscsi, kFcoe}},
    {kIscsi, {50, 50}, {allBut(kIscsi), kIscsi}},
    {kFcoe, {50, 50}, {allBut(kFcoe), kFcoe}},
    {kRoce, {100}, {allBut(kRoce)}, kRoce},
};

// 0 for an empty entry and for an application without a default.
uint32_t defaultPriorityOf(const MalAppTlv& entry)
{
    if (entry.ProtocolID == 0)
        return 0;
    if (entry.ProtocolSelector == RM_CEE_SELECTOR_PORT_NUMBER)
        return kIscsi;
    if (entry.ProtocolID == kFcoeEthertype || entry.ProtocolID == kFipEthertype)
        return kFcoe;
    return entry.ProtocolID == kRoceEthertype ? kRoce : 0;
}

// Returns the priorities in use. The entries have no holes between them, since the setter stops at the first.
uint32_t storeDefaultTlvs(RM_CEE_TLV& tlvs, const MalAppTlvSettings& configured)
{
    uint32_t applications = 0;
    size_t count = 0;
    for (const MalAppTlv& entry : configured.entries) {
        const uint32_t priority = defaultPriorityOf(entry);
        if (priority == 0)
            continue;
        tlvs.entries[count++] = {
            .selector = entry.ProtocolSelector, .protocolId = entry.ProtocolID, .priorityBitmap = priority};
        applications |= priority;
    }
    return applications;
}

void storeDefaultGroups(RM_CEE_PG_SETTINGS& groups, uint32_t applications)
{
    for (const DefaultGroups& row : kDefaultGroups) {
        if ((applications & row.applications) != row.applications)
            continue;
        std::ranges::copy(row.bandwidth, std::begin(groups.bandwidth));
        std::ranges::copy(row.members, std::begin(groups.priorityBitmap));
        groups.pg15Bitmap = row.group15;
        return;
    }
}

RM_CEE_FEATURE switchedOn(uint32_t kind)
{
    return {.kind = kind, .enabled = 1, .willing = 1, .advertise = 1};
}

RM_STATUS GetCeeDefaultParams(HBA_NAME name, CEEParams& params)
{
    params = {};
    MalAppTlvProperties tlvs;
    if (const RM_STATUS status = readDcb(name, "Get TLV", tlvs))
        return status;

    params.lldp = {.txState = 1, .rxState = 1, .systemDescriptionTlv = 1, .systemCapabilitiesTlv = 1};
    params.dcbx = {.state = 1, .mode = RM_CEE_MODE_CEE};
    params.tlvConfigured.feature = switchedOn(RM_CEE_KIND_TLV);
    const uint32_t applications = storeDefaultTlvs(params.tlvConfigured, tlvs.administrator);
    params.pfcConfigured = {.priorityBitmap = applications, .feature = switchedOn(RM_CEE_KIND_PFC)};
    params.pgConfigured.feature = switchedOn(RM_CEE_KIND_PG);
    storeDefaultGroups(params.pgConfigured, applications);
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS TVN_CNA_GetCEEParams(HBA_NAME name, CEEParams& params)
{
    if (params.useDefaults == 1)
        return GetCeeDefaultParams(name, params);

    const RM_STATUS dcbxStatus = TVN_CNA_GetDcbxPortVars(name, params.dcbx);
    if (dcbxStatus == RM_STATUS_ERROR_DCB_NOT_AVAILABLE)
        return dcbxStatus;
    return lastFailureOf({
        dcbxStatus,
        TVN_CNA_GetLldp(name, params.lldp),
        TVN_CNA_GetPFC(name, params.pfcConfigured, RM_CEE_VIEW_CONFIGURED),
        TVN_CNA_GetPFC(name, params.pfcOperational, RM_CEE_VIEW_OPERATIONAL),
        TVN_CNA_GetPGSetting(name, params.pgConfigured, RM_CEE_VIEW_CONFIGURED),
        TVN_CNA_GetPGSetting(name, params.pgOperational, RM_CEE_VIEW_OPERATIONAL),
        TVN_CNA_GetTLV(name, params.tlvConfigured, RM_CEE_VIEW_CONFIGURED),
        TVN_CNA_GetTLV(name, params.tlvOperational, RM_CEE_VIEW_OPERATIONAL),
    });
}

RM_STATUS TVN_CNA_SetCEEParams(HBA_NAME name, const CEEParams& params)
{
    return lastFailureOf({
        TVN_CNA_SetLldp(name, params.lldp),
        TVN_CNA_SetDcbxPortVars(name, params.dcbx),
        TVN_CNA_SetPFC(name, params.pfcConfigured),
        TVN_CNA_SetPGSetting(name, params.pgConfigured),
        TVN_CNA_SetTLV(name, params.tlvConfigured),
    });
}

} // namespace rized
