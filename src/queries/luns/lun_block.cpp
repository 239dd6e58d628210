// The attribute block of a LUN.
#include "queries/luns/lun_block.h"

#include "base/process.h"
#include "frame/board_map.h"
#include "queries/luns/device_names.h"
#include "queries/luns/scsi.h"

#include <rized/luns.h>

namespace rized {
namespace {

constexpr size_t kInquiryRecordSize = 255;
constexpr uint8_t kDeviceTypeMask = 0x1F;
constexpr uint8_t kDiskDeviceType = 0;

using Sense = std::array<uint8_t, kMaxSenseSize>;

/// Returns whether the LUN is a disk.
bool appendInquiry(AttrBlockWriter& block, const Lun& lun)
{
    std::array<uint8_t, kInquiryRecordSize> data{};
    Sense sense{};
    if (GetScsiInquiry(lun, {data, sense}) != RM_STATUS_OK) {
        // The driver only reaches LUNs that the kernel has found.
        runProgram({"/usr/sbin/tvfc/lun_scan", "all"});
        if (GetScsiInquiry(lun, {data, sense}) != RM_STATUS_OK)
            return false;
    }
    block.appendBinaryCharAttribute(RM_ATTR_LUN_INQUIRY, data);
    return (data[0] & kDeviceTypeMask) == kDiskDeviceType;
}

void appendCapacity(AttrBlockWriter& block, const Lun& lun)
{
    std::array<uint8_t, RM_SCSI_CAPACITY_SIZE> data{};
    Sense sense{};
    RM_STATUS status = GetScsiReadCapacity(lun, {data, sense});
    if (status != RM_STATUS_OK) // the first command may only have collected a unit attention
        status = GetScsiReadCapacity(lun, {data, sense});
    if (status != RM_STATUS_OK)
        return;

    const ByteReader capacity{data, ByteOrder::Big};
    block.appendBinaryCharAttribute(RM_ATTR_LUN_CAPACITY, data);
    block.appendInt32Attribute(RM_ATTR_LUN_BLOCK_LENGTH, capacity.u32At(kBlockLengthOffset));
    if (capacity.u32At(kLastBlockOffset) != kLastBlockTooLarge)
        block.appendInt64Attribute(RM_ATTR_LUN_LAST_BLOCK, capacity.u32At(kLastBlockOffset));
    else if (capacity.u64At(kLongLastBlockOffset) != 0) // else READ CAPACITY(16) failed, and the size is not known
        block.appendInt64Attribute(RM_ATTR_LUN_LAST_BLOCK, capacity.u64At(kLongLastBlockOffset));
}

} // namespace

RM_STATUS buildLunAttributes(const Lun& lun, AttrBlockWriter& block)
{
    if (IsTargetModeUsingWWN(lun.port))
        return RM_STATUS_ERROR_TARGET_MODE;

    const bool disk = appendInquiry(block, lun);
    if (std::string name; !block.overflowed() && getOSDeviceName(lun, name) == RM_STATUS_OK && !name.empty())
        block.appendStringAttribute(RM_ATTR_LUN_OS_DEVICE_NAME, name);
    if (disk && !block.overflowed())
        appendCapacity(block, lun);
    return block.status();
}

} // namespace rized
