// Writing a whole configuration region from a file.
#include "firmware/flash/config_image.h"

#include "access/flash_commands.h"
#include "firmware/image/file.h"
#include "firmware/results.h"

#include <algorithm>

namespace rized {
namespace {

struct RegionSize {
    uint32_t first;
    uint32_t last;
    uint32_t size;
};

constexpr auto kRegionSizes = std::to_array<RegionSize>({{0, 4, 60}, {5, 7, 68}, {15, 15, 12}, {16, 16, 8}});

} // namespace

RM_STATUS LoadConfigImage(uint32_t board, const std::string& path, uint32_t region)
{
    const auto* const row =
        std::ranges::find_if(kRegionSizes, [&](const RegionSize& r) { return region >= r.first && region <= r.last; });
    if (row == kRegionSizes.end())
        return kNoSuchConfigRegion | region;

    const ImageFile file{path};
    if (file.status() != RM_STATUS_OK)
        return file.status();
    if (file.bytes().size() < row->size)
        return kEndOfFile;

    // The wake-up block is words, big-endian in the file; the other regions are byte strings.
    Bytes content(file.bytes().begin(), file.bytes().begin() + row->size);
    if (region == kRegionWakeup && !kHostIsBigEndian)
        reverseGroups(content);
    return UpdateConfig(board, content, region, row->size);
}

} // namespace rized
