// Answering each id from the board's record, or from its VPD.
#include "model/fc/attributes.h"

#include "model/convert.h"
#include "model/fc/hba_adapter.h"

#include <rized/attribute_ids.h>
#include <rized/status.h>

namespace rized {
namespace {

template <typename Number>
RM_STATUS answer(Number& value, std::type_identity_t<Number> number)
{
    value = number;
    return RM_STATUS_OK;
}

RM_STATUS answer(ByteSpan room, const std::string& text)
{
    copyTextAnswer(room, text);
    return RM_STATUS_OK;
}

RM_STATUS answerFromVpd(const HbaPort& port, ByteSpan room, const std::string& text)
{
    return port.m_VpdPresent && !text.empty() ? answer(room, text) : RM_STATUS_ERROR;
}

uint32_t protocolOf(const HbaPort& port)
{
    if (port.m_drvInfoVer == 0)
        return RM_PROTOCOL_FC;
    if (port.m_FCoEMapped || port.isFcoe())
        return RM_PROTOCOL_FCOE;
    return port.isBrisko() ? RM_PROTOCOL_BRISKO_FC : RM_PROTOCOL_FC;
}

RM_STATUS answerPortNumber(const HbaPort& port, ByteSpan room)
{
    if (port.m_VpdPortValid && port.m_VpdPortNum != kUnknownNumber)
        return answer(room, std::to_string(static_cast<int32_t>(port.m_VpdPortNum)));
    copyTextAnswer(room, "");
    return RM_STATUS_ERROR;
}

} // namespace

RM_STATUS GetFCAttrInt32(const HbaPort& port, uint32_t id, uint32_t& value)
{
    switch (id) {
    case RM_ATTR_DEVICE_ID:
        return answer(value, port.m_Ids.deviceId);
    case RM_ATTR_JXI_LEVEL:
        return port.m_drvInfoVer != 0 ? answer(value, port.m_JxiMode) : RM_STATUS_ERROR_NOT_SUPPORTED;
    case RM_ATTR_PCI_BUS:
        return answer(value, port.m_PciBus);
    case RM_ATTR_PROTOCOL:
    case RM_ATTR_PORT_PROTOCOL:
        return answer(value, protocolOf(port));
    case RM_ATTR_PCI_FUNCTION:
        return answer(value, port.m_PciFunc);
    case RM_ATTR_PCI_REVISION:
        return answer(value, port.m_Ids.revisionId);
    default:
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    }
}

RM_STATUS GetFCAttrInt64(const HbaPort& port, uint32_t id, uint64_t& value)
{
    if (id != RM_ATTR_DRIVER_FEATURES || port.m_drvInfoVer == 0)
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    return answer(value, port.m_drvFeatureList);
}

RM_STATUS GetFCAttrString(const HbaPort& port, uint32_t id, ByteSpan room)
{
    switch (id) {
    case RM_ATTR_SERIAL_NUMBER:
        return answer(room, port.m_Adapter != nullptr ? port.m_Adapter->serialNumber() : port.m_SerialNum);
    case RM_ATTR_VPD_MODEL:
        return answerFromVpd(port, room, port.m_VpdModel);
    case RM_ATTR_VPD_PROGRAM_TYPES:
        if (port.m_PortType == HbaPortType::WavebreakerFcoe)
            return RM_STATUS_ERROR;
        return answerFromVpd(port, room, port.m_VpdV3);
    case RM_ATTR_VPD_PORT_NUMBER:
        return answerPortNumber(port, room);
    case RM_ATTR_PORT_LIST:
        if (port.m_Adapter == nullptr || port.m_Adapter->portList().empty())
            return RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
        return answer(room, port.m_Adapter->portList());
    default:
        return RM_STATUS_ERROR_NOT_SUPPORTED;
    }
}

RM_STATUS getFcVpdSerialNumber(const HbaPort& port, ByteSpan room)
{
    return answerFromVpd(port, room, port.m_VpdSerialNum);
}

} // namespace rized
