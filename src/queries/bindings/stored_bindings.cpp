// The stored bindings, through the HBA API.
#include "queries/bindings/stored_bindings.h"

#include "frame/board_map.h"
#include "frame/hba_name.h"
#include "frame/log.h"
#include "queries/hba_records.h"
#include "queries/work_list.h"

namespace rized {
namespace {

using BindingList = WorkList<HBA_FCPBINDING2>;

template <typename Call, typename... Arguments>
RM_STATUS unlessTargetMode(Call call, HBA_HANDLE adapter, HBA_NAME port, Arguments... arguments)
{
    return IsTargetModeUsingWWN(port) ? RM_STATUS_ERROR_TARGET_MODE : call(adapter, toWwn(port), arguments...);
}

void copyBinding(HBA_FCPBINDINGENTRY2& to, const HBA_FCPBINDINGENTRY2& from)
{
    to.type = from.type;
    copyAddresses(to, from);
}

BindingList copyOf(const HBA_FCPBINDING2& bindings)
{
    BindingList work{bindings.NumberOfEntries};
    for (size_t i = 0; i < work.entries().size(); ++i)
        copyBinding(work.entries()[i], entriesOf(bindings)[i]);
    return work;
}

} // namespace

RM_STATUS Tvn_GetBindingCapability(HBA_HANDLE adapter, HBA_NAME port, uint32_t& capabilities)
{
    return unlessTargetMode(HBA_GetBindingCapability, adapter, port, &capabilities);
}

RM_STATUS Tvn_SetBindingSupport(HBA_HANDLE /*adapter*/, HBA_NAME /*port*/, uint32_t /*support*/)
{
    return RM_STATUS_OK;
}

RM_STATUS Tvn_GetPersistentBindingV2(HBA_HANDLE adapter, HBA_NAME port, HBA_FCPBINDING2& bindings)
{
    BindingList work{bindings.NumberOfEntries};
    const RM_STATUS status = unlessTargetMode(HBA_GetPersistentBindingV2, adapter, port, work.get());
    if (status == RM_STATUS_ERROR_MORE_DATA)
        bindings.NumberOfEntries = work.count();
    if (status != RM_STATUS_OK)
        return status;

    bindings.NumberOfEntries = work.entries().size();
    for (size_t i = 0; i < work.entries().size(); ++i) {
        copyBinding(entriesOf(bindings)[i], work.entries()[i]);
        entriesOf(bindings)[i].status = work.entries()[i].status;
    }
    return RM_STATUS_OK;
}

RM_STATUS Tvn_SetPersistentBindingV2(HBA_HANDLE adapter, HBA_NAME port, HBA_FCPBINDING2& bindings)
{
    BindingList work = copyOf(bindings);
    if (const RM_STATUS status = unlessTargetMode(HBA_SetPersistentBindingV2, adapter, port, work.get());
        status != RM_STATUS_OK)
        return status;

    for (size_t i = 0; i < work.entries().size(); ++i) {
        if (work.entries()[i].status != HBA_STATUS_OK)
            entriesOf(bindings)[i].status = work.entries()[i].status;
    }
    return RM_STATUS_OK;
}

RM_STATUS Tvn_RemovePersistentBinding(HBA_HANDLE adapter, HBA_NAME port, HBA_FCPBINDING2& bindings)
{
    BindingList work = copyOf(bindings);
    trace(Log::Error, "\nLRM_RemovePersistentBinding: Calling HBA_RemovePersistentBinding");
    const RM_STATUS status = unlessTargetMode(HBA_RemovePersistentBinding, adapter, port, work.get());
    trace(Log::Error,
          "\nLRM_RemovePersistentBinding: Back from HBA_RemovePersistentBinding. status=%08x, pTargets_entries=%08x",
          status, work.count());
    if (status != RM_STATUS_OK)
        return status;

    for (size_t i = 0; i < work.entries().size(); ++i) {
        HBA_FCPBINDINGENTRY2& binding = entriesOf(bindings)[i];
        binding.status = work.entries()[i].status;
        trace(Log::Error,
              "\nLRM_RemovePersistentBinding: Back from HBA_HBA_RemovePersistentBinding. Entry_status=%08x, "
              "pBindingentry_status=%08x",
              work.entries()[i].status, binding.status);
    }
    return RM_STATUS_OK;
}

RM_STATUS Tvn_RemoveAllPersistentBindings(HBA_HANDLE adapter, HBA_NAME port)
{
    return unlessTargetMode(HBA_RemoveAllPersistentBindings, adapter, port);
}

} // namespace rized

RM_STATUS Tvn_GetBindingSupport(HBA_HANDLE /*adapter*/, HBA_NAME /*port*/, uint32_t* /*support*/)
{
    return RM_STATUS_OK;
}
