// The exported questions about capabilities, about the boards of the access library, and about any kind of port.

#include "access/mailbox.h"
#include "model/convert.h"
#include "model/fc/attributes.h"
#include "model/flat/forwarding.h"

#include <rized/features.h>
#include <rized/model.h>

using namespace rized;

namespace {

template <typename Key, typename Body>
RM_STATUS withBoard(Key key, const void* output, Body&& body)
{
    return guarded([&]() -> RM_STATUS {
        if (output == nullptr)
            return RM_STATUS_ERROR_ARG;
        const HbaPort* port = gMainFeatureList.GetHbaPortObject(key);
        return port != nullptr ? body(*port) : RM_STATUS_ERROR_NOT_TAVRIN_PORT;
    });
}

const HbaAdapter* fibreChannelAdapter(HBA_NAME name)
{
    const HbaPort* port = gMainFeatureList.GetHbaPortObject(name);
    return port != nullptr ? port->m_Adapter : nullptr;
}

std::optional<PciIds> pciIdsOf(uint32_t board)
{
    if (const HbaPort* port = gMainFeatureList.GetHbaPortObject(board))
        return port->m_Ids;
    if (const CnaFunction* function = convergedFunction(board))
        return function->properties()->ids;
    return std::nullopt;
}

std::optional<HBA_NAME> function0Of(HBA_NAME name)
{
    if (const CnaFunction* function = convergedFunction(name)) {
        if (const CnaFunction* first = function->place.adapter->function0())
            return first->place.name;
    } else if (const HbaAdapter* adapter = fibreChannelAdapter(name)) {
        if (const HbaPort* first = adapter->primaryPort())
            return first->m_HbaName;
    }
    return std::nullopt;
}

} // namespace

RM_STATUS _IntGetHBAFeature(HBA_NAME name, HbaFeatureTag tag, uint32_t* value)
{
    if (value == nullptr)
        return RM_STATUS_ERROR_NULL_BUFFER;
    return guarded([&] { return gMainFeatureList.GetHbaFeature(name, tag, *value); });
}

RM_STATUS _IntGetHBAFeatureList(HBA_NAME name, uint32_t length, uint8_t* list)
{
    if (list == nullptr)
        return RM_STATUS_ERROR_NULL_BUFFER;
    return guarded([&] { return gMainFeatureList.GetHbaFeatureList(name, {list, length}); });
}

RM_STATUS TvnGetFCAttrInt32ByWwn(HBA_NAME name, uint32_t id, uint32_t* value)
{
    return withBoard(name, value, [&](const HbaPort& port) { return GetFCAttrInt32(port, id, *value); });
}

RM_STATUS TvnGetFCAttrInt32ByBoardNum(uint32_t board, uint32_t id, uint32_t* value)
{
    return withBoard(board, value, [&](const HbaPort& port) { return GetFCAttrInt32(port, id, *value); });
}

RM_STATUS TvnGetFCAttrInt64ByWwn(HBA_NAME name, uint32_t id, uint64_t* value)
{
    return withBoard(name, value, [&](const HbaPort& port) { return GetFCAttrInt64(port, id, *value); });
}

RM_STATUS TvnGetFCAttrInt64ByBoardNum(uint32_t board, uint32_t id, uint64_t* value)
{
    return withBoard(board, value, [&](const HbaPort& port) { return GetFCAttrInt64(port, id, *value); });
}

RM_STATUS TvnGetFCAttrStringByWwn(HBA_NAME name, uint32_t id, void* buffer, uint32_t length)
{
    return withBoard(name, buffer,
                     [&](const HbaPort& port) { return GetFCAttrString(port, id, callersRoom(buffer, length)); });
}

RM_STATUS TvnGetFCAttrStringByBoardNum(uint32_t board, uint32_t id, void* buffer, uint32_t length)
{
    return withBoard(board, buffer,
                     [&](const HbaPort& port) { return GetFCAttrString(port, id, callersRoom(buffer, length)); });
}

uint32_t TvnGetPortNumber(uint32_t board)
{
    const HbaPort* port = gMainFeatureList.GetHbaPortObject(board);
    return port != nullptr ? port->m_PortNumber : kUnknownNumber;
}

bool TvnIsJxi4(uint32_t board)
{
    const HbaPort* port = gMainFeatureList.GetHbaPortObject(board);
    return port != nullptr && port->m_JxiMode == kJxi4Level;
}

bool TvnIsFCoEMapped(uint32_t board)
{
    const HbaPort* port = gMainFeatureList.GetHbaPortObject(board);
    return port != nullptr && port->m_FCoEMapped;
}

RM_STATUS TvnUpdateDriverType(uint32_t /*board*/, uint8_t /*driverType*/)
{
    return RM_STATUS_OK;
}

bool TvnIsRunningInVM()
{
    return gMainFeatureList.IsRunningInVM();
}

RM_STATUS TvnGetVpdSerialNumber(HBA_NAME name, void* buffer, uint32_t length)
{
    if (buffer == nullptr)
        return RM_STATUS_ERROR_ARG;
    if (const HbaPort* port = gMainFeatureList.GetHbaPortObject(name))
        return getFcVpdSerialNumber(*port, callersRoom(buffer, length));

    const CnaFunction* function = convergedFunction(name);
    if (function == nullptr)
        return RM_STATUS_ERROR_NOT_TAVRIN_PORT;
    copyTextAnswer(callersRoom(buffer, length), function->place.SerialNumber);
    return RM_STATUS_OK;
}

RM_STATUS TvnGetPciIds(uint32_t board, uint16_t* deviceId, uint16_t* vendorId, uint16_t* subDeviceId,
                       uint16_t* subVendorId, uint8_t* revision, uint8_t* headerFlag)
{
    if (anyNull({deviceId, vendorId, subDeviceId, subVendorId, revision, headerFlag}))
        return RM_STATUS_ERROR_ARG;
    return guarded([&] {
        const std::optional<PciIds> ids = pciIdsOf(board);
        if (!ids)
            return RM_STATUS_ERROR;
        *deviceId = ids->deviceId;
        *vendorId = ids->vendorId;
        *subDeviceId = ids->subsystemId;
        *subVendorId = ids->subsystemVendorId;
        *revision = ids->revisionId;
        *headerFlag = ids->multiFunction ? 1 : 0;
        return RM_STATUS_OK;
    });
}

RM_STATUS TvnGetFunction0(HBA_NAME name, HBA_NAME* function0)
{
    if (function0 == nullptr)
        return RM_STATUS_ERROR_ARG;
    const std::optional<HBA_NAME> found = function0Of(name);
    if (!found)
        return RM_STATUS_ERROR;
    *function0 = *found;
    return RM_STATUS_OK;
}

uint32_t TvnGetAsicNumber(HBA_NAME name)
{
    if (const CnaFunction* function = convergedFunction(name))
        return function->place.adapter->asicPosition();
    const HbaAdapter* adapter = fibreChannelAdapter(name);
    return adapter != nullptr ? adapter->asicPosition() : 0;
}
