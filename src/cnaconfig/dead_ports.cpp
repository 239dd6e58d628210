// Listing the NIC functions of every dead controller in the tree, each named by its address.
#include "cnaconfig/dead_ports.h"

#include "base/bytes.h"
#include "cnatree/controller.h"
#include "cnatree/enumerators.h"
#include "frame/log.h"

namespace rized {
namespace {

class DeadPortList {
public:
    explicit DeadPortList(std::span<RM_DEAD_NIC_PORT> room) : room_{room} {}

    RM_STATUS collect()
    {
        std::vector<QunaTag> controllers;
        if (const RM_STATUS status = MAL_EnumerateWavebreakers(controllers); status != RM_STATUS_OK) {
            traceLine(Log::Error, "CRM_ListDeadNicPorts: MAL_EnumerateWavebreakers failed: error=%d", status);
            return status;
        }
        traceLine(Log::Error, "CRM_ListDeadNicPorts: MAL_EnumerateWavebreakers succeeded: WqCount=%zu",
                  controllers.size());

        for (const QunaTag controller : controllers) {
            const bool alive = MAL_isControllerAlive(controller);
            traceLine(Log::Error, "CRM_ListDeadNicPorts: Wavebreaker Tag=%d, ControllerStatus=%s", controller,
                      alive ? "Alive" : "Dead");
            if (const RM_STATUS status = alive ? RM_STATUS_OK : addController(controller); status != RM_STATUS_OK)
                return status;
        }
        return skipped_ ? RM_STATUS_ERROR_PARTIAL_DATA : RM_STATUS_OK;
    }

    uint32_t count() const { return count_; }

private:
    RM_STATUS addController(QunaTag controller)
    {
        MalWQProperties properties;
        if (const RM_STATUS status = MAL_GetWQProperties(controller, properties); status != RM_STATUS_OK) {
            traceLine(Log::Error, "CRM_ListDeadNicPorts: MAL_GetWQProperties failed: error=%d, Wavebreaker Tag=%d",
                      status, controller);
            count_ = 0;
            return status;
        }

        constexpr const char* kListing = "CRM_ListDeadNicPorts: MAL_EnumerateHbas(MAL_GID_NicPhysicalHBA)";
        std::vector<QunaTag> nics;
        if (const RM_STATUS status = MAL_EnumerateHbas(controller, MAL_GID_NicPhysicalHBA, nics);
            status != RM_STATUS_OK) {
            traceLine(Log::Error, "%s failed: error=%d", kListing, status);
            count_ = 0;
            return status;
        }
        traceLine(Log::Error, "%s succeeded: Wavebreaker Tag=%d, NIC Physical Count=%zu", kListing, controller,
                  nics.size());

        for (const QunaTag nic : nics) {
            if (const RM_STATUS status = addFunction(controller, properties, nic); status != RM_STATUS_OK)
                return status;
        }
        return RM_STATUS_OK;
    }

    RM_STATUS addFunction(QunaTag controller, const MalWQProperties& identity, QunaTag nic)
    {
        if (count_ == room_.size()) {
            traceLine(Log::Error, "CRM_ListDeadNicPorts: ERROR: The number of dead NIC ports exceeds the buffer size.");
            return RM_STATUS_ERROR_INSUFFICIENT_BUFF;
        }

        MalNicPhysicalProperties properties;
        if (const RM_STATUS status = MAL_GetNicPhysicalPropertiesForDiscovery(nic, properties);
            status != RM_STATUS_OK) {
            traceLine(Log::Error,
                      "CRM_ListDeadNicPorts: MAL_GetNicPhysicalProperties failed: error=%d, Wavebreaker Tag=%d, "
                      "NIC Phys Tag=%d",
                      status, controller, nic);
            return status;
        }

        const MalMacBytes& address = identifyingAddress(properties);
        if (allBytesAre(address, 0)) {
            traceLine(Log::Error,
                      "CRM_ListDeadNicPorts: Failed to get a MAC Address for Wavebreaker Tag=%d, NIC Phys Tag=%d.  "
                      "Skipping.",
                      controller, nic);
            skipped_ = true;
            return RM_STATUS_OK;
        }

        RM_DEAD_NIC_PORT& port = room_[count_++];
        port = {};
        copyBytes(port.macAddress, address);
        copyBytes(writableBytesOf(port.serialNumber), bytesOf(identity.SerialNumber));
        copyBytes(writableBytesOf(port.modelNumber), bytesOf(identity.ModelNumber));
        return RM_STATUS_OK;
    }

    std::span<RM_DEAD_NIC_PORT> room_;
    uint32_t count_ = 0;
    bool skipped_ = false;
};

} // namespace

const MalMacBytes& identifyingAddress(const MalNicPhysicalProperties& nic)
{
    return allBytesAre(nic.PermanentMACAddress, 0) ? nic.MACAddress : nic.PermanentMACAddress;
}

RM_STATUS CRM_ListDeadNicPorts(std::span<RM_DEAD_NIC_PORT> ports, uint32_t& count)
{
    DeadPortList list{ports};
    const RM_STATUS status = list.collect();
    count = list.count();
    return status;
}

} // namespace rized
