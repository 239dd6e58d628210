// The registrations, one for each port, and the handing of a changed link state to the port's callback.
#include "cnaconfig/link_events/registrations.h"

#include "base/text.h"
#include "cnaconfig/link_events/device_list.h"
#include "cnaconfig/link_events/listener.h"
#include "frame/hba_name.h"
#include "frame/log.h"

#include <rized/status.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string_view>

namespace rized {
namespace {

struct CALLBACK_Elem {
    uint64_t handle;
    HBA_NAME port;
    RM_PORT_EVENT_CALLBACK callback;
};

// Guards what follows. It is held neither during a callback nor while waiting for the listener.
std::mutex eventsLock;
std::vector<CALLBACK_Elem> gpEventsCBList; // the oldest first
uint64_t lastHandle = 0;                   // never reused, so that a stale handle cannot end another registration
CDevList gDeviceList;
std::unique_ptr<TavrinNetLinkAdapter> gNetLinkAdapterHandle; // last, so that it stops before the lists go

const CALLBACK_Elem* GetCallBack(HBA_NAME port)
{
    const auto found = std::ranges::find_if(gpEventsCBList, [&](const auto& entry) { return entry.port == port; });
    return found != gpEventsCBList.end() ? &*found : nullptr;
}

bool IsDuplicateReg(HBA_NAME port)
{
    return GetCallBack(port) != nullptr;
}

std::optional<HBA_NAME> GetMacAddress(std::string_view interface)
{
    const DevElem* device = gDeviceList.GetEntry(interface);
    return device != nullptr ? std::optional{device->port} : std::nullopt;
}

/// True when the state recorded for the interface changed.
bool processLinkStatus(std::string_view interface, bool linkUp)
{
    trace(Log::Firmware, "\nprocessLinkStatus:\n");
    return gDeviceList.SetLinkStatus(interface, linkUp);
}

bool isSpuriousEvent()
{
    return gDeviceList.IsThisEventInLessThanSec(clock::now());
}

// Records the link state, and returns the registration that is to hear of it.
std::optional<CALLBACK_Elem> acceptEvent(const std::string& interface, bool linkUp)
{
    const std::scoped_lock lock{eventsLock};
    const std::optional<HBA_NAME> port = GetMacAddress(interface);
    if (!port)
        return std::nullopt;
    const auto& mac = port->bytes;
    trace(Log::Firmware, "\nGot MAC address for device devName %s : %2X-%2X-%2X-%2X-%2X-%2X\n", interface.c_str(),
          mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);

    const CALLBACK_Elem* registration = GetCallBack(*port);
    if (registration == nullptr)
        return std::nullopt;

    if (!processLinkStatus(interface, linkUp))
        return std::nullopt;
    trace(Log::Firmware, "\nProcessEvents: Genuine event and not a duplicate one\n");

    if (isSpuriousEvent())
        return std::nullopt;
    trace(Log::Firmware, "\nProcessEvents: New event and not spurious one\n");
    return *registration;
}

void ProcessEvents(const std::string& interface, bool linkUp)
{
    const auto registration = acceptEvent(interface, linkUp);
    if (!registration)
        return;
    CNA_PORT_EventInfo event{.port = registration->port};
    event.event = linkUp ? RM_PORT_EVENT_LINK_UP : RM_PORT_EVENT_LINK_DOWN;
    copyText(event.text, linkUp ? "Port Connected" : "Port Disconnected");
    registration->callback(event);
}

RM_STATUS refused(RM_STATUS status, const char* reason)
{
    trace(Log::Firmware, "\nRegisterForAdapterPortEvents ERROR: %s\n", reason);
    return status;
}

RM_STATUS addRegistration(RM_PORT_EVENT_CALLBACK callback, HBA_NAME port, uint64_t& handle)
{
    const std::scoped_lock lock{eventsLock};
    if (IsDuplicateReg(port))
        return refused(RM_STATUS_ERROR_EVENT_DUPLICATE_REGISTRATION, "Duplicate registration");

    // Nothing can fail once the listener runs.
    gpEventsCBList.reserve(gpEventsCBList.size() + 1);
    if (gpEventsCBList.empty()) {
        gDeviceList.DiscoverDevices();
        gNetLinkAdapterHandle = TavrinNetLinkAdapter::subscribeForEvents(ProcessEvents);
        if (!gNetLinkAdapterHandle)
            return refused(RM_STATUS_ERROR_EVENT_SUBSCRIBE, "subscribeForEvents");
    }
    handle = ++lastHandle;
    gpEventsCBList.push_back({handle, port, callback});
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS RegisterForAdapterPortEvents(RM_PORT_EVENT_CALLBACK callback, HBA_NAME port, uint64_t* handle)
{
    if (callback == nullptr)
        return refused(RM_STATUS_ERROR_EVENT_INVALID_CALLBACK, "Invalid callback");
    if (handle == nullptr)
        return RM_STATUS_ERROR_ARG;
    try {
        return addRegistration(callback, port, *handle);
    } catch (const std::bad_alloc&) {
        *handle = 0;
        return RM_STATUS_ERROR_NO_MEMORY;
    }
}

RM_STATUS UnRegisterForAdapterPortEvents(uint64_t handle)
{
    std::unique_lock lock{eventsLock};
    const auto found = std::ranges::find(gpEventsCBList, handle, &CALLBACK_Elem::handle);
    if (found == gpEventsCBList.end()) {
        trace(Log::Firmware, "UnRegisterForAdapterPortEvents: Could not find the callbackHandle\n");
        return RM_STATUS_ERROR;
    }
    if (found != gpEventsCBList.begin()) {
        gpEventsCBList.erase(found);
        return RM_STATUS_OK;
    }

    // The oldest handle ends them all. The listener cannot wait for its own end.
    if (gNetLinkAdapterHandle->isCallingThread())
        return RM_STATUS_ERROR;
    gpEventsCBList.clear();
    auto listener = std::move(gNetLinkAdapterHandle);
    lock.unlock();
    listener.reset();
    trace(Log::Firmware, "UnRegisterForAdapterPortEvents: Unregistered all the callbacks successfully.\n");
    return RM_STATUS_OK;
}

} // namespace rized
