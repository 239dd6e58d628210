// The simulated management tree as a test sees it. Paths start at the root: "/Wavebreaker0/SerialNumber".
// sim/model/tree/shapes.json shows the groups, and surroundings.json the iSCSI SAN and the DHCP server.
#pragma once

#include "core/calls.h"
#include "frame/hba_name.h"

#include <rized/cna_tree.h>

namespace rized::test {

// The usual places, on the first controller and its first port.
inline const std::string kController = "/Wavebreaker0";
inline const std::string kTreePort = kController + "/PortDiscoveryAndConfiguration0";
inline const std::string kNic = kController + "/NICPhysicalHBA0";
inline const std::string kIscsi = kController + "/iSCSIPhysicalHBA0";
inline const std::string kTcpIp = kIscsi + "/Network/TCPIPConfiguration";
inline const std::string kInitiator = kIscsi + "/LogicalHBA0";

// The two targets of the SAN; the second wants CHAP.
inline constexpr const char* kArrayTarget = "iqn.2026-01.example.storage:array0";
inline constexpr const char* kVaultTarget = "iqn.2026-01.example.storage:vault";

bool treeHas(const std::string& path);

// These throw for a node that does not exist.
QunaTag treeTag(const std::string& path);
std::string treeValue(const std::string& path);
// The name by which the library knows a NIC function, an iSCSI function or an initiator.
HBA_NAME functionName(const std::string& path);

// Changes a property, or adds it to its group, whether or not the library could write it.
void setTreeValue(const std::string& path, const std::string& value);
// Several at once: texts are properties, objects are subgroups, and false removes a node.
void fillTree(const std::string& group, const sim::Json& content);
void removeTreeNode(const std::string& path);
// Adds instances of a repeated group, in its usual shape with `content` over it, and returns the path of the last.
std::string addTreeInstance(const std::string& parent, const std::string& baseName,
                            const sim::Json& content = sim::Json::object(), unsigned count = 1);

// The next runs of the action have no effect, and end with this status of the library and this last status.
void answerAction(const std::string& name, int32_t status, int32_t code, const std::string& text = "scripted",
                  unsigned times = 1);
// The same, with the library's usual status for a refusal.
void refuseAction(const std::string& name, int32_t code, unsigned times = 1);
void refuseWrite(const std::string& property, int32_t code);
void refuseRead(const std::string& property, int32_t code);

// The actions and writes in the journal: "Beacon(60,0,Enabled)", with "-" for an omitted argument, and "ETO=30".
std::vector<std::string> treeChanges();

void stopTreeDaemon();
void startTreeDaemon();

} // namespace rized::test
