// Finding the interfaces of every controller's NIC functions, keeping their link states, and noting events that come
// less than a second apart.
#include "cnaconfig/link_events/device_list.h"

#include "cnatree/controller.h"
#include "cnatree/enumerators.h"
#include "cnatree/nic.h"
#include "frame/hba_name.h"

#include <algorithm>
#include <utility>

namespace rized {

void CDevList::DiscoverDevices()
{
    devices_.clear();
    std::vector<QunaTag> controllers;
    if (MAL_EnumerateWavebreakers(controllers) != RM_STATUS_OK)
        return;
    for (const QunaTag controller : controllers) {
        if (MAL_isControllerAlive(controller) && !addController(controller))
            return;
    }
}

bool CDevList::addController(QunaTag controller)
{
    std::vector<QunaTag> nics;
    if (MAL_EnumerateHbas(controller, MAL_GID_NicPhysicalHBA, nics) != RM_STATUS_OK)
        return false;
    for (const QunaTag tag : nics) {
        MalNicPhysicalProperties nic;
        if (MAL_GetNicPhysicalPropertiesForDiscovery(tag, nic) != RM_STATUS_OK)
            return false;
        devices_.push_back({nic.IfName, toName(nic.MACAddress), nic.LogicalLinkStatus == "Up"});
    }
    return true;
}

DevElem* CDevList::GetEntry(std::string_view interface)
{
    const auto found = std::ranges::find(devices_, interface, &DevElem::interface);
    return found != devices_.end() ? &*found : nullptr;
}

bool CDevList::SetLinkStatus(std::string_view interface, bool linkUp)
{
    DevElem* device = GetEntry(interface);
    return device != nullptr && std::exchange(device->linkUp, linkUp) != linkUp;
}

bool CDevList::IsThisEventInLessThanSec(clock::Instant now)
{
    if (lastAccepted_ && now - *lastAccepted_ < 1s)
        return true;
    lastAccepted_ = now;
    return false;
}

} // namespace rized
