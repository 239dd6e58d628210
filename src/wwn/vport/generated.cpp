// Virtual ports whose names come from the counter in the adapter's flash.
#include "access/names.h"
#include "frame/log.h"
#include "frame/port_lock.h"
#include "wwn/vport/checks.h"
#include "wwn/vport/name_region.h"
#include "wwn/vport/vports.h"

#include <rized/status.h>

namespace rized {
namespace {

using Blank = NameRegion::Blank;

constexpr size_t kIndexByte = 1; // of the generated WWPN
constexpr uint16_t kLastIndex = 255;
constexpr int kWriteRetries = 3;

RM_STATUS readOrInitialize(uint32_t board, const NameRegion& region, VPAutoGenRegion& content)
{
    const RM_STATUS status = region.read(content, Blank::UninitializedOrEmpty);
    if (status != RM_STATUS_ERROR_REGION_NOT_INITIALIZED)
        return status;

    if (const RM_STATUS failure = VPAutoGenRegionInitialize(board)) {
        traceStamped(Log::Error, "VPAutoGenGetNext, VPAutoGenRegionInitialize Error %d ", failure);
        return RM_STATUS_ERROR_AUTOGEN_WRITE;
    }
    return region.read(content, Blank::Never);
}

RM_STATUS advanceIndex(const NameRegion& region)
{
    VPAutoGenRegion content{};
    if (const RM_STATUS status = region.read(content, Blank::Uninitialized))
        return status;
    ++content.next_index;
    return region.write(content, kWriteRetries);
}

// After these refusals the name is not ours: a port that has it was there before.
bool madeNothing(RM_STATUS creation)
{
    return creation == RM_STATUS_ERROR_VPORT_INVALID_WWPN || creation == RM_STATUS_ERROR_VPORT_EXISTS ||
           creation == RM_STATUS_ERROR_VPORT_STRUCT_VERSION;
}

// RM_STATUS_ERROR_VPORT_EXISTS: the name was taken, and the counter has moved past it.
RM_STATUS createWithNextName(HBA_NAME port, const NameRegion& region, RM_VPORT_ATTRIBUTES& attributes, const char* name)
{
    HBA_NAME wwpn{};
    HBA_NAME wwnn{};
    if (const RM_STATUS status = VPAutoGenGetNext(port, &wwpn, &wwnn)) {
        traceStamped(Log::Error, "VPAutoGenCreate, VPAutoGenGetNext Error %d ", status);
        return status;
    }

    attributes.wwpn = wwpn;
    attributes.wwnn = wwnn;
    const RM_STATUS creation = VPCreate(port, &attributes, name);
    if (creation == RM_STATUS_VPORT_NOT_READY)
        return creation;
    if (creation != RM_STATUS_OK) {
        traceStamped(Log::Error, "VPAutoGenCreate, VPCreate Error %d ", creation);
        if (!madeNothing(creation))
            VPDelete(port, wwpn);
        if (creation != RM_STATUS_ERROR_VPORT_EXISTS)
            return creation;
    }

    const RM_STATUS advanced = advanceIndex(region);
    if (advanced == RM_STATUS_OK)
        return creation;
    if (creation == RM_STATUS_OK && advanced != RM_STATUS_ERROR_REGION_NOT_INITIALIZED)
        VPDelete(port, wwpn); // or its name would be handed out again
    return advanced;
}

// Two names are commands, and create nothing.
bool runCommand(std::string_view name, HBA_NAME port, uint32_t board)
{
    if (name == "***RESET***" || name == "***reset***") {
        traceStamped(Log::Error, "VPAutoGenCreate, Resetting VPAutoGen Config Region");
        const RM_STATUS status = VPAutoGenRegionInitialize(board);
        traceStamped(Log::Error, "VPAutoGenCreate, VPAutoGenRegionInitialize status = %d", status);
        return true;
    }
    if (name == "***READONLY***") {
        HBA_NAME unused{};
        VPAutoGenGetNext(port, &unused, &unused);
        return true;
    }
    return false;
}

} // namespace

RM_STATUS VPAutoGenRegionInitialize(uint32_t board)
{
    HBA_NAME wwpn{};
    HBA_NAME wwnn{};
    if (const RM_STATUS status = ReadAdapterWWN(board, TVN_READ_WWN_DEFAULT, wwpn, wwnn)) {
        traceStamped(Log::Error, "VPAutoGenRegionInitialize, ReadAdapterWWN Error %d ", status);
        return RM_STATUS_ERROR_AUTOGEN_READ;
    }
    return NameRegion{board, __func__}.write({.working_wwpn = wwnn, .working_wwnn = wwnn, .next_index = 1}, 0);
}

RM_STATUS VPAutoGenGetNext(HBA_NAME port, HBA_NAME* wwpn, HBA_NAME* wwnn)
{
    uint32_t board = 0;
    if (const RM_STATUS status =
            findVportBoard(port, {.operation = __func__, .refuseTargetMode = false, .required = {wwpn, wwnn}}, board))
        return status;

    const NameRegion region{board, __func__};
    VPAutoGenRegion content{};
    if (const RM_STATUS status = readOrInitialize(board, region, content))
        return status;
    region.log("Config Region", content);
    if (content.next_index > kLastIndex)
        return RM_STATUS_ERROR_AUTOGEN_MAXIMUM;

    *wwpn = content.working_wwpn;
    wwpn->bytes[kIndexByte] = static_cast<uint8_t>(content.next_index);
    *wwnn = content.working_wwnn;
    return RM_STATUS_OK;
}

RM_STATUS VPAutoGenCreate(HBA_NAME port, RM_VPORT_ATTRIBUTES* attributes, const char* name)
{
    uint32_t board = 0;
    if (const RM_STATUS status = findVportBoard(port, {.operation = __func__, .required = {attributes, name}}, board))
        return status;
    if (runCommand(name, port, board))
        return RM_STATUS_ERROR;

    const NameRegion region{board, __func__};
    const PortLock lock{port};
    if (!lock) {
        traceStamped(Log::Locks, "VPAutoGenCreate: ERROR: could not acquire semaphore: board %d", board);
        return RM_STATUS_ERROR_BUSY;
    }

    // The counter ends this loop, unless the flash accepts writes without keeping them.
    for (unsigned attempt = 0; attempt <= kLastIndex + 1U; ++attempt) {
        const RM_STATUS status = createWithNextName(port, region, *attributes, name);
        if (status != RM_STATUS_ERROR_VPORT_EXISTS)
            return status;
    }
    return RM_STATUS_ERROR_AUTOGEN_WRITE;
}

} // namespace rized
