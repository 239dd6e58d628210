// The LUNs of a target.
#include "cnaconfig/iscsi/luns.h"

#include "base/clock.h"
#include "cnaconfig/iscsi/finders.h"
#include "cnatree/enumerators.h"

namespace rized {
namespace {

RM_STATUS listLuns(QunaTag target, const char* operation, std::vector<QunaTag>& luns)
{
    const RM_STATUS status = MAL_EnumerateTargetSubGroup(target, MalTargetSubGroup::Luns, luns);
    keepFirst(luns, RM_ISCSI_MAX_LUNS);
    if (status != RM_STATUS_OK)
        iSCSI_WriteDebugLog("%s: Could not get LUNs. Status: %d", operation, status);
    return status;
}

// A LUN that was only just found takes a while to answer.
RM_STATUS readPatiently(QunaTag target, QunaTag lun, MalLunProperties& properties)
{
    constexpr int kAttempts = 5;
    constexpr auto kRescanPause = 1500ms;
    RM_STATUS status = RM_STATUS_OK;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        status = MAL_GetLunProperties(lun, properties);
        if (status == RM_STATUS_OK)
            break;
        MAL_RescanLuns(target);
        clock::sleepFor(kRescanPause); // after the last failure too
    }
    return status;
}

RM_LUN_PROPS describe(const MalLunProperties& lun, uint32_t number)
{
    RM_LUN_PROPS properties{.LUNNumber = number};
    copyText(properties.LUNSize, lun.LUNSize);
    copyText(properties.BlockSize, lun.BlockSize);
    copyText(properties.DeviceModelNumber, lun.DeviceModelNumber);
    copyText(properties.DeviceVendorName, lun.DeviceVendorName);
    copyText(properties.LUNSerialNumber, lun.LUNSerialNumber);
    return properties;
}

} // namespace

RM_STATUS CRM_iSCSI_GetLuns(HBA_NAME port, std::string_view name, RM_LUN_LIST& list)
{
    FoundTarget target;
    if (const RM_STATUS status = findTarget(port, name, NameMatch::IgnoringCase, target))
        return status;
    list.limit = RM_ISCSI_MAX_LUNS;

    MAL_RescanLuns(target.tag);
    std::vector<QunaTag> tags;
    if (const RM_STATUS status = listLuns(target.tag, __func__, tags))
        return status;
    if (!hasRoomOrSaysSo(list, tags.size()))
        return RM_STATUS_ERROR_MORE_DATA;

    for (size_t index = 0; index < tags.size(); ++index) {
        MalLunProperties lun;
        if (const RM_STATUS status = readPatiently(target.tag, tags[index], lun)) {
            iSCSI_WriteDebugLog("CRM_iSCSI_GetLuns: Could not get LUN properties. Status: %d", status);
            return status;
        }
        roomOf(list)[index] = {iSCSI_LunStrToLunNum(lun.LUNNumber), lun.LUNType};
    }
    list.count = static_cast<uint32_t>(tags.size());

    iSCSI_WriteDebugLog("LUN Numbers:");
    for (uint32_t index = 0; index < list.count; ++index)
        iSCSI_WriteDebugLog("   LUNs %d, No. = %d.", index, roomOf(list)[index].LUNNumber);
    return RM_STATUS_OK;
}

RM_STATUS CRM_iSCSI_GetLunProperties(HBA_NAME port, std::string_view name, uint32_t number, RM_LUN_PROPS& properties)
{
    FoundTarget target;
    if (const RM_STATUS status = findTarget(port, name, NameMatch::IgnoringCase, target))
        return status;
    std::vector<QunaTag> tags;
    if (const RM_STATUS status = listLuns(target.tag, __func__, tags))
        return status;

    for (const QunaTag tag : tags) {
        MalLunProperties lun;
        if (const RM_STATUS status = MAL_GetLunProperties(tag, lun))
            return reported(status, __func__, "Could not get LUN properties. Status: ");
        if (iSCSI_LunStrToLunNum(lun.LUNNumber) == number) {
            properties = describe(lun, number);
            return RM_STATUS_OK;
        }
    }
    iSCSI_WriteDebugLog("Could not find LUN for the specified target. LUNs searched: %zu", tags.size());
    return RM_STATUS_ERROR_NO_SUCH_ENTITY;
}

uint32_t iSCSI_LunStrToLunNum(std::string_view text)
{
    constexpr size_t kDigits = 16;
    constexpr uint32_t kWithoutAddressMethod = 0x3F;
    if (text.size() != kDigits)
        return 0;
    const auto last = static_cast<uint32_t>(parseTreeHex(text.substr(kDigits - 4)));
    return (last & kWithoutAddressMethod) << 8 | last >> 8;
}

} // namespace rized
