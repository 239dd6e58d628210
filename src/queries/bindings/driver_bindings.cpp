// The bindings and targets that the running driver holds.
#include "queries/bindings/driver_bindings.h"

#include "base/text.h"
#include "frame/board_map.h"
#include "frame/hba_name.h"
#include "platform/nqd_driver.h"
#include "queries/driver/driver_type.h"
#include "queries/driver/numbers.h"
#include "queries/luns/device_names.h"
#include "queries/port_exchange.h"
#include "queries/work_list.h"

#include <cerrno>
#include <functional>

namespace rized {
namespace {

constexpr uint32_t kMaxBindings = 255;

/// One way of naming a target, in the codes of the driver, of a binding, of a node and of AddBind.
struct BindMethod {
    uint32_t driverType;
    HBA_BIND_TYPE bindingType;
    uint32_t nodeType;
    char letter;
};

constexpr auto kBindMethods = std::to_array<BindMethod>({
    {NQD_BIND_DID, HBA_BIND_TO_D_ID, RM_NODE_BOUND_BY_FC_ID, 'D'},
    {NQD_BIND_WWNN, HBA_BIND_TO_WWNN, RM_NODE_BOUND_BY_WWNN, 'N'},
    {NQD_BIND_WWPN, HBA_BIND_TO_WWPN, RM_NODE_BOUND_BY_WWPN, 'P'},
    {NQD_BIND_ALPA, RM_BIND_TO_ADDRESS, RM_NODE_BOUND_BY_ADDRESS, 'A'},
});

const BindMethod* findMethod(uint32_t BindMethod::*code, uint32_t value)
{
    const auto* const method = std::ranges::find(kBindMethods, value, code);
    return method == kBindMethods.end() ? nullptr : method;
}

/// The field of an entry that names its target.
ByteSpan identifierOf(HBA_FCPID& id, HBA_BIND_TYPE type)
{
    if (type == HBA_BIND_TO_WWNN)
        return id.NodeWWN.wwn;
    return type == HBA_BIND_TO_WWPN ? id.PortWWN.wwn : writableBytesOf(id.FcId);
}

HBA_FCPID namesOf(const DriverBindEntry& entry)
{
    return {.FcId = entry.fcId, .NodeWWN = toWwn(toName(entry.wwnn)), .PortWWN = toWwn(toName(entry.wwpn))};
}

struct DriverBindList {
    uint32_t result = NQD_OK;
    uint32_t count = 0; ///< after a failure, the room needed
    std::vector<DriverBindEntry> entries;
};

DriverBindList readBindList(int board, uint32_t room)
{
    // The driver may write one entry more than it is asked for.
    const auto list = allocateZeroed<NqdBindList>(sizeof(NqdBindList) + (size_t{room} + 1) * sizeof(DriverBindEntry));
    if (!list)
        throw std::bad_alloc{};
    list->count = room;

    DriverBindList read;
    read.result = GetFcpBindList(board, list.get());
    read.count = list->count;
    if (read.result == NQD_OK) {
        read.entries.resize(std::min(read.count, room));
        const ByteSpan bytes = writableBytesOf(std::span{read.entries});
        copyBytes(bytes, {reinterpret_cast<const uint8_t*>(list.get() + 1), bytes.size()});
    }
    return read;
}

bool hasFlag(const DriverBindEntry& entry, uint32_t flag)
{
    return (entry.flags & flag) != 0;
}

bool isPersistent(const DriverBindEntry& entry)
{
    return hasFlag(entry, NQD_TARGET_MAPPED) && !hasFlag(entry, NQD_TARGET_AUTOMAPPED);
}

bool isTarget(const DriverBindEntry& entry)
{
    return hasFlag(entry, NQD_TARGET_MAPPED | NQD_TARGET_NO_SCSI_ID) && !isFabricServer(entry.fcId);
}

uint32_t SetNodeState(const DriverBindEntry& entry)
{
    return (hasFlag(entry, NQD_TARGET_LOGGED_IN) ? RM_NODE_READY : 0) |
           (hasFlag(entry, NQD_TARGET_LINK_LOST) ? RM_NODE_LINK_DOWN : 0) |
           (hasFlag(entry, NQD_TARGET_UNMAPPED) ? RM_NODE_EXISTS | RM_NODE_UNMAPPED : 0) |
           (hasFlag(entry, NQD_TARGET_MAPPED) ? RM_NODE_EXISTS | RM_NODE_READY : 0) |
           (isPersistent(entry) ? RM_NODE_PERSISTENT : 0);
}

void describeBinding(HBA_FCPBINDINGENTRY2& binding, const DriverBindEntry& entry)
{
    if (const BindMethod* const method = findMethod(&BindMethod::driverType, entry.bindType)) {
        HBA_FCPID names = namesOf(entry);
        binding.type = method->bindingType;
        copyBytes(identifierOf(binding.FcpId, binding.type), identifierOf(names, binding.type));
    }
    binding.ScsiId.ScsiBusNumber = 0;
    binding.ScsiId.ScsiTargetNumber = entry.scsiTarget;
    binding.ScsiId.ScsiOSLun = 0;
    binding.status = RM_STATUS_OK;
}

RM_STATUS GetUnixCurPersistentBindings(int board, HBA_FCPBINDING2& bindings)
{
    DriverBindList list = readBindList(board, kMaxBindings);
    if (list.result != NQD_OK)
        return list.result;
    std::erase_if(list.entries, std::not_fn(isPersistent));

    const auto room = entriesOf(bindings);
    for (size_t i = 0; i < std::min(room.size(), list.entries.size()); ++i)
        describeBinding(room[i], list.entries[i]);
    bindings.NumberOfEntries = list.entries.size();
    return list.entries.size() > room.size() ? RM_STATUS_ERROR_MORE_DATA : RM_STATUS_OK;
}

std::string targetDevicePath(uint32_t driverType, const std::string& portPath, int target)
{
    constexpr std::string_view kScsiHosts = "/sys/class/scsi_host/host";
    constexpr int kBus = 0;

    if (isSolarisDriver(driverType))
        return formatText("%s/sd@%d,%d", portPath.c_str(), kBus, target);
    if (!usesModuleOptions(driverType) || !portPath.starts_with(kScsiHosts))
        return formatText("%s%d,%d", portPath.c_str(), kBus, target);

    const auto host = static_cast<int>(leadingNumber(portPath.substr(kScsiHosts.size()), Radix::Decimal).value_or(0));
    return portPath + "/device/" +
           getSysfsTargetOSDeviceName(host, kBus, target).value_or(formatText("target%d:%d:%d", host, kBus, target));
}

void describeNode(HBA_FCPBINDINGENTRY2& node, const DriverBindEntry& entry, uint32_t driverType,
                  const std::string& portPath)
{
    if (const BindMethod* const method = findMethod(&BindMethod::driverType, entry.bindType))
        node.type = method->nodeType;
    if (hasFlag(entry, NQD_TARGET_NO_SCSI_ID))
        node.type = RM_NODE_WITHOUT_SCSI_ID;
    const uint32_t target = hasFlag(entry, NQD_TARGET_NO_SCSI_ID) ? 0 : entry.scsiTarget;

    const HBA_FCPID names = namesOf(entry);
    node.FcpId.FcId = names.FcId;
    node.FcpId.NodeWWN = names.NodeWWN;
    node.FcpId.PortWWN = names.PortWWN;
    node.ScsiId.ScsiBusNumber = 0;
    node.ScsiId.ScsiTargetNumber = target;
    node.ScsiId.ScsiOSLun = 0;
    node.status = SetNodeState(entry);
    const bool unmapped = (node.status & RM_NODE_UNMAPPED) != 0;
    copyText(node.ScsiId.OSDeviceName,
             unmapped ? portPath : targetDevicePath(driverType, portPath, static_cast<int>(target)));
}

RM_STATUS readPortPath(HBA_NAME port, std::string& path)
{
    const OpenAdapter adapter{port};
    if (!adapter)
        return RM_STATUS_ERROR_ILLEGAL_WWN;
    const TracedPortLock lock{port, "GetSolarisAllNodeInfo", adapter.handle()};
    if (!lock)
        return RM_STATUS_ERROR_BUSY;

    HBA_PORTATTRIBUTES attributes{};
    const HBA_STATUS status = readPortAttributes(adapter, attributes);
    path = fieldText(attributes.OSDeviceName);
    return status;
}

/// For every Unix driver, despite the name.
RM_STATUS GetSolarisAllNodeInfo(HBA_NAME port, int board, uint32_t driverType, HBA_FCPBINDING2& nodes)
{
    std::string portPath;
    if (const RM_STATUS status = readPortPath(port, portPath); status != RM_STATUS_OK)
        return status;

    DriverBindList list = readBindList(board, 1);
    if (list.result != NQD_OK)
        list = readBindList(board, list.count);
    if (list.result != NQD_OK) {
        nodes.NumberOfEntries = list.count;
        return list.result;
    }
    std::erase_if(list.entries, std::not_fn(isTarget));

    const auto room = entriesOf(nodes);
    nodes.NumberOfEntries = list.entries.size();
    if (list.entries.size() > room.size())
        return RM_STATUS_ERROR_MORE_DATA;
    for (size_t i = 0; i < list.entries.size(); ++i)
        describeNode(room[i], list.entries[i], driverType, portPath);
    return RM_STATUS_OK;
}

RM_STATUS addBinding(int board, HBA_FCPBINDINGENTRY2& binding)
{
    const BindMethod* const method = findMethod(&BindMethod::bindingType, binding.type);
    if (method == nullptr)
        return RM_STATUS_ERROR_WRONG_BIND_TYPE;

    errno = 0;
    const ByteView identifier = identifierOf(binding.FcpId, binding.type);
    if (AddBind(board, method->letter, identifier.data(), binding.ScsiId.ScsiTargetNumber) == NQD_OK)
        return RM_STATUS_OK;
    switch (errno) {
    case EBUSY:
        return RM_STATUS_ERROR_BOUND_TO_OTHER_SCSI_ID;
    case ENOENT:
        return RM_STATUS_ERROR_SCSI_ID_BOUND;
    case EIO:
        return RM_STATUS_ERROR_RESOURCE_ALLOCATION;
    case EINVAL:
        return RM_STATUS_ERROR_WRONG_BIND_TYPE;
    default:
        return RM_STATUS_ERROR_SET_PBIND_FAILED;
    }
}

RM_STATUS SetUnixPbindingsImmediate(int board, HBA_FCPBINDING2& bindings)
{
    for (HBA_FCPBINDINGENTRY2& binding : entriesOf(bindings))
        binding.status = addBinding(board, binding);
    return RM_STATUS_OK;
}

/// Calls `operation(board)` when the driver keeps a bind list. A driver whose version cannot be read is taken to.
template <typename Operation>
RM_STATUS withBindList(HBA_NAME port, Operation operation)
{
    const int board = TvnGetBoardNumber(port);
    if (board == kNoBoard)
        return RM_STATUS_ERROR_INVALID_HANDLE;
    uint32_t type = 0;
    const RM_STATUS status = GetDriverType(port, type);
    if (type == RM_DRIVER_SOLARIS_TVNFC)
        return RM_STATUS_ERROR_TARGET_MODE;
    return isUnixDriver(type) ? operation(board) : status;
}

} // namespace

RM_STATUS GetCurrentPersistentBindings(HBA_NAME port, HBA_FCPBINDING2& bindings)
{
    return withBindList(port, [&](int board) { return GetUnixCurPersistentBindings(board, bindings); });
}

RM_STATUS SetPersistentBindingsImmediate(HBA_NAME port, HBA_FCPBINDING2& bindings)
{
    if (!OpenAdapter{port})
        return RM_STATUS_ERROR_ILLEGAL_WWN;
    return withBindList(port, [&](int board) { return SetUnixPbindingsImmediate(board, bindings); });
}

RM_STATUS GetAllNodeInfo(HBA_NAME port, HBA_FCPBINDING2& nodes)
{
    const int board = TvnGetBoardNumber(port);
    if (board == kNoBoard)
        return RM_STATUS_ERROR_INVALID_HANDLE;
    uint32_t type = 0;
    if (GetDriverType(port, type) != RM_STATUS_OK || !isUnixDriver(type))
        return RM_STATUS_ERROR_GET_DRIVER_TYPE;
    if (type == RM_DRIVER_SOLARIS_TVNFC)
        return RM_STATUS_ERROR_TARGET_MODE;
    return GetSolarisAllNodeInfo(port, board, type, nodes);
}

} // namespace rized
