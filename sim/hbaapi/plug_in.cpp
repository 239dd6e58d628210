// Registration, and listing and opening the adapters.
#include "hbaapi/plug_in.h"

#include "model/hba_listing.h"

#include <cstring>

namespace sim::hba {
namespace {

constexpr const char* kAdapterName = "org.rized.simulator-%u";
constexpr HBA_UINT32 kInterfaceVersion = 2;

HBA_UINT32 getNumberOfAdapters()
{
    const Call call{"HBA_GetNumberOfAdapters"};
    return call.failed() ? 0 : listedAdapterCount();
}

HBA_STATUS getAdapterName(HBA_UINT32 index, char* name)
{
    const Call call{"HBA_GetAdapterName", {{"index", index}}};
    if (call.failed())
        return static_cast<HBA_STATUS>(call.status(HBA_STATUS_ERROR));

    const auto number = listedBoard(index);
    if (!number)
        return HBA_STATUS_ERROR_ILLEGAL_INDEX;
    std::strcpy(name, format(kAdapterName, *number).c_str());
    return HBA_STATUS_OK;
}

HBA_HANDLE openAdapter(char* name)
{
    uint32_t number = 0;
    const bool known = std::sscanf(name, kAdapterName, &number) == 1;
    const Call call{"HBA_OpenAdapter", {{"board", number}}};
    if (call.failed() || !known || number >= boardCount())
        return HBA_HANDLE_INVALID;

    ++openHbaHandles();
    return number + 1;
}

void closeAdapter(HBA_HANDLE handle)
{
    const Call call{"HBA_CloseAdapter", {{"board", boardOf(handle)}}};
    --openHbaHandles();
}

void refreshInformation(HBA_HANDLE handle)
{
    const Call call{"HBA_RefreshInformation", {{"board", boardOf(handle)}}};
}

} // namespace
} // namespace sim::hba

extern "C" HBA_STATUS HBA_RegisterLibraryV2(HBA_ENTRYPOINTSV2* calls)
{
    using namespace sim::hba;

    *calls = {};
    calls->GetVersionHandler = [] { return kInterfaceVersion; };
    calls->LoadLibraryHandler = []() -> HBA_STATUS { return HBA_STATUS_OK; };
    calls->FreeLibraryHandler = calls->LoadLibraryHandler;
    calls->GetNumberOfAdaptersHandler = getNumberOfAdapters;
    calls->GetAdapterNameHandler = getAdapterName;
    calls->OpenAdapterHandler = openAdapter;
    calls->CloseAdapterHandler = closeAdapter;
    calls->RefreshInformationHandler = refreshInformation;
    addAttributeCalls(*calls);
    addTargetCalls(*calls);
    addBindingCalls(*calls);
    return HBA_STATUS_OK;
}
