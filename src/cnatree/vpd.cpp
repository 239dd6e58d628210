// Reading a function's VPD and a controller's FRU VPD out of their runs of digits.
#include "cnatree/vpd.h"

#include "cnatree/tree_group.h"

namespace rized {
namespace {

constexpr uint32_t kVpdTexts = 9;
constexpr uint32_t kFruTexts = 11;

// The bytes are the concatenation of the properties named `baseName` and a number from 0.
RM_STATUS readHexTexts(const TreeGroup& group, const std::string& baseName, uint32_t count, std::span<uint8_t> buffer,
                       uint32_t& length)
{
    std::vector<std::string> texts(count);
    for (uint32_t index = 0; index < count; ++index) {
        if (const RM_STATUS status = group.read(baseName + treeDecimal(index), texts[index]); status != RM_STATUS_OK)
            return status;
    }

    length = 0;
    uint32_t total = 0;
    for (const std::string& text : texts) {
        uint32_t converted = 0;
        if (const RM_STATUS status = MAL_StrToByteArray(buffer.subspan(total), text, converted); status != RM_STATUS_OK)
            return status;
        total += converted;
    }
    length = total;
    return RM_STATUS_OK;
}

} // namespace

RM_STATUS MAL_GetVPD(QunaTag function, std::span<uint8_t> buffer, uint32_t& length)
{
    if (buffer.size() < kMalMinVpdRoom)
        return RM_STATUS_ERROR_MORE_DATA;
    return readHexTexts(TreeGroup{function}.group("VPD"), "VPDData", kVpdTexts, buffer, length);
}

RM_STATUS MAL_GetFRUVPD(QunaTag controller, std::span<uint8_t> buffer, uint32_t& length)
{
    if (buffer.size() < kMalMaxByteArray)
        return RM_STATUS_ERROR_MORE_DATA;
    const TreeGroup group = TreeGroup{controller}.group("FRUVPD");
    return group ? readHexTexts(group, "FRUVPDData", kFruTexts, buffer, length) : RM_STATUS_ERROR_COMMAND_UNSUPPORTED;
}

} // namespace rized
