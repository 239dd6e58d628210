// The DCB records of the tree layer, item by item in the library log.
#pragma once

#include "cnatree/dcb.h"

namespace rized {

void printMALLLDP(const char* label, RM_STATUS status, const MalLldpProperties& lldp);
void printMALDCBX(const char* label, RM_STATUS status, const MalDcbxPortVars& vars);
void printMALPFC(const char* label, RM_STATUS status, const MalPfcProperties& pfc);
void printMALGetProp(const char* label, RM_STATUS status, const MalPGProperties& groups);
/// Only the administrator's side.
void printMALSetProp(const char* label, RM_STATUS status, const MalPGProperties& groups);
/// Only the first entry of each side.
void printMALTLVProp(const char* label, RM_STATUS status, const MalAppTlvProperties& tlvs);

} // namespace rized
