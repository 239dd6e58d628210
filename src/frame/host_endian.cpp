// The word swaps of whole data blocks and of the two word fields of SCSI sense data.
#include "frame/host_endian.h"

#include <algorithm>
#include <cstring>

namespace rized {

uint32_t gHostEndian = kHostIsBigEndian ? 1 : 0;

namespace {

constexpr size_t kSenseSize = 18;
constexpr size_t kSenseInformation = 3;
constexpr size_t kSenseCommandInformation = 8;

ByteSpan copyFirst(size_t count, ByteSpan destination, ByteView source)
{
    if (count != 0)
        std::memmove(destination.data(), source.data(), count);
    return destination.first(count);
}

} // namespace

void SwapDataBlock(ByteSpan destination, ByteView source)
{
    const size_t words = std::min(destination.size(), source.size()) / kWordSize;
    reverseGroups(copyFirst(words * kWordSize, destination, source));
}

void SwapScsiSenseBlock(ByteSpan destination, ByteView source)
{
    const ByteSpan sense = copyFirst(std::min({kSenseSize, destination.size(), source.size()}), destination, source);
    for (const size_t field : {kSenseInformation, kSenseCommandInformation}) {
        if (gHostEndian == 0 && field + kWordSize <= sense.size())
            reverseGroups(sense.subspan(field, kWordSize));
    }
}

} // namespace rized
