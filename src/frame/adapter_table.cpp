// Filling the table at start-up, and the host's byte order, which the flags of its first row report.
#include "frame/adapter_table.h"

#include "base/bytes.h"
#include "frame/host_endian.h"

namespace rized {

std::array<NqdAdapterRow, NQD_MAX_BOARDS> adapters{};

uint32_t listedDeviceId(uint32_t board)
{
    return board < adapters.size() ? kHighHalf.of(adapters[board].pciId) : 0;
}

uint32_t readAdapterTable()
{
    const uint32_t boardCount = InitDiagEnv(adapters.data());
    const uint32_t flags = boardCount != 0 ? adapters[0].flags : 0;
    if ((flags & NQD_ADAPTER_LITTLE_ENDIAN) != 0)
        gHostEndian = 0;
    else
        gHostEndian = (flags & NQD_ADAPTER_BIG_ENDIAN) != 0 || kHostIsBigEndian ? 1 : 0;
    return boardCount;
}

} // namespace rized
