// LUN masking: refused here, but a remote host may send its list.
#include "queries/luns/masking.h"

#include "base/bytes.h"
#include "frame/board_map.h"

#include <rized/luns.h>

#include <utility>

namespace rized {

RM_STATUS refuseLunMasking(HBA_NAME port)
{
    return IsTargetModeUsingWWN(port) ? RM_STATUS_ERROR_TARGET_MODE : RM_STATUS_ERROR_NOT_SUPPORTED;
}

} // namespace rized

void Swap_GLL_RM_LunList(void* list, uint32_t count)
{
    constexpr size_t kHeaderSize = 8;
    constexpr size_t kEntrySize = 12;
    constexpr size_t kWordOffset = 8;

    if (list == nullptr || rized::kHostIsBigEndian)
        return;
    const rized::ByteSpan bytes{static_cast<uint8_t*>(list), kHeaderSize + count * kEntrySize};
    rized::reverseGroups(bytes.first(kHeaderSize));
    for (size_t word = kHeaderSize + kWordOffset; word < bytes.size(); word += kEntrySize)
        std::swap(bytes[word], bytes[word + 1]);
}
