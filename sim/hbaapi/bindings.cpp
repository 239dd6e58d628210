// The stored bindings, kept in the board's list "bindings". A binding is known by its SCSI bus and target number.
#include "hbaapi/plug_in.h"

namespace sim::hba {
namespace {

constexpr HBA_BIND_CAPABILITY kCapabilities =
    HBA_CAN_BIND_TO_D_ID | HBA_CAN_BIND_TO_WWPN | HBA_CAN_BIND_TO_WWNN | HBA_CAN_BIND_TARGETS | HBA_CAN_BIND_AUTOMAP;

Json toStored(const HBA_FCPBINDINGENTRY2& entry)
{
    return {
        {"type", entry.type},       {"bus", entry.ScsiId.ScsiBusNumber},      {"target", entry.ScsiId.ScsiTargetNumber},
        {"fcId", entry.FcpId.FcId}, {"wwnn", toHex(entry.FcpId.NodeWWN.wwn)}, {"wwpn", toHex(entry.FcpId.PortWWN.wwn)}};
}

HBA_FCPBINDINGENTRY2 toEntry(const Json& stored)
{
    HBA_FCPBINDINGENTRY2 entry{};
    entry.type = stored.at("type");
    entry.ScsiId.ScsiBusNumber = stored.at("bus");
    entry.ScsiId.ScsiTargetNumber = stored.at("target");
    entry.FcpId.FcId = stored.at("fcId");
    entry.FcpId.NodeWWN = wwnOf(stored.at("wwnn"));
    entry.FcpId.PortWWN = wwnOf(stored.at("wwpn"));
    return entry;
}

bool unbind(uint32_t number, const HBA_SCSIID& id)
{
    Json& bindings = editBoard(number).emplace("bindings", Json::array()).first.value();
    return std::erase_if(bindings.get_ref<Json::array_t&>(), [&](const Json& stored) {
               return stored.at("bus") == id.ScsiBusNumber && stored.at("target") == id.ScsiTargetNumber;
           }) > 0;
}

// The interface passes the list as constant, yet has each entry's status written into it.
std::span<HBA_FCPBINDINGENTRY2> entriesOf(const HBA_FCPBINDING2* list)
{
    return {const_cast<HBA_FCPBINDINGENTRY2*>(&list->entry[0]), list->NumberOfEntries};
}

template <typename Serve>
HBA_STATUS onPort(const char* name, HBA_HANDLE handle, HBA_WWN port, Serve serve)
{
    return onAdapter(name, handle, {}, [&](uint32_t number) -> HBA_STATUS {
        return board(number).at("wwpn") == toHex(port.wwn) ? serve(number) : HBA_STATUS_ERROR_ILLEGAL_WWN;
    });
}

HBA_STATUS getCapability(HBA_HANDLE handle, HBA_WWN port, HBA_BIND_CAPABILITY* capabilities)
{
    return onPort("HBA_GetBindingCapability", handle, port, [&](uint32_t) -> HBA_STATUS {
        *capabilities = kCapabilities;
        return HBA_STATUS_OK;
    });
}

HBA_STATUS getBindings(HBA_HANDLE handle, HBA_WWN port, HBA_FCPBINDING2* list)
{
    return onPort("HBA_GetPersistentBindingV2", handle, port, [&](uint32_t number) {
        std::vector<HBA_FCPBINDINGENTRY2> entries;
        for (const Json& stored : board(number).value("bindings", Json::array()))
            entries.push_back(toEntry(stored));
        return fillList(*list, entries);
    });
}

HBA_STATUS setBindings(HBA_HANDLE handle, HBA_WWN port, const HBA_FCPBINDING2* list)
{
    return onPort("HBA_SetPersistentBindingV2", handle, port, [&](uint32_t number) -> HBA_STATUS {
        for (HBA_FCPBINDINGENTRY2& entry : entriesOf(list)) {
            const bool possible = entry.type != 0 && (entry.type & ~kCapabilities) == 0;
            entry.status = possible ? HBA_STATUS_OK : HBA_STATUS_ERROR_INCAPABLE;
            if (possible) {
                unbind(number, entry.ScsiId);
                editBoard(number)["bindings"].push_back(toStored(entry));
            }
        }
        return HBA_STATUS_OK;
    });
}

HBA_STATUS removeBindings(HBA_HANDLE handle, HBA_WWN port, const HBA_FCPBINDING2* list)
{
    return onPort("HBA_RemovePersistentBinding", handle, port, [&](uint32_t number) -> HBA_STATUS {
        for (HBA_FCPBINDINGENTRY2& entry : entriesOf(list))
            entry.status = unbind(number, entry.ScsiId) ? HBA_STATUS_OK : HBA_STATUS_ERROR_NO_SUCH_BINDING;
        return HBA_STATUS_OK;
    });
}

HBA_STATUS removeAllBindings(HBA_HANDLE handle, HBA_WWN port)
{
    return onPort("HBA_RemoveAllPersistentBindings", handle, port, [&](uint32_t number) -> HBA_STATUS {
        editBoard(number).erase("bindings");
        return HBA_STATUS_OK;
    });
}

} // namespace

void addBindingCalls(HBA_ENTRYPOINTSV2& calls)
{
    calls.GetBindingCapabilityHandler = getCapability;
    calls.GetPersistentBindingV2Handler = getBindings;
    calls.SetPersistentBindingV2Handler = setBindings;
    calls.RemovePersistentBindingHandler = removeBindings;
    calls.RemoveAllPersistentBindingsHandler = removeAllBindings;
}

} // namespace sim::hba
