// What the DCB operations share: the way to the port's node, reading with a dump, and the switches of a feature.
#pragma once

#include "cnaconfig/dcb/dumps.h"

#include <rized/dcb.h>

namespace rized {

RM_STATUS TVN_CNA_GetPortDiscoConfigTags(HBA_NAME name, QunaTag& port);

// Each finds the port, reads the record, and dumps it under the label whether or not the read succeeded.
RM_STATUS readDcb(HBA_NAME name, const char* label, MalLldpProperties& lldp);
RM_STATUS readDcb(HBA_NAME name, const char* label, MalDcbxPortVars& vars);
RM_STATUS readDcb(HBA_NAME name, const char* label, MalPfcProperties& pfc);
RM_STATUS readDcb(HBA_NAME name, const char* label, MalPGProperties& groups);
RM_STATUS readDcb(HBA_NAME name, const char* label, MalAppTlvProperties& tlvs);

constexpr bool isView(uint8_t view)
{
    return view == RM_CEE_VIEW_OPERATIONAL || view == RM_CEE_VIEW_CONFIGURED;
}

/// An otherwise empty record of a feature, with Willing, Advertise and Enabled all in that state.
template <typename Properties>
Properties withFlags(MalBool state)
{
    Properties properties{};
    properties.administrator.Willing = state;
    properties.administrator.Advertise = state;
    properties.administrator.Enabled = state;
    return properties;
}

/// Leaves `error` and `synced` alone.
void storeFlags(RM_CEE_FEATURE& feature, uint32_t kind, const MalAdministratorFlags& flags);
void storeFlags(RM_CEE_FEATURE& feature, uint32_t kind, const MalOperationalFlags& flags);

/// For steps that all run whatever the earlier ones gave. A braced list is evaluated in its order.
RM_STATUS lastFailureOf(std::initializer_list<RM_STATUS> statuses);

} // namespace rized
