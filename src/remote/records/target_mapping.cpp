// The FCP target mapping of a remote host, which arrives big-endian.
#include "base/bytes.h"
#include "frame/guarded.h"
#include "frame/log.h"

#include <rized/remote_records.h>

#include <array>

namespace rized {
namespace {

// The HBA API's HBA_FCPSCSIENTRY.
constexpr size_t kEntrySize = 304;
constexpr size_t kLongestDeviceName = 255;
constexpr size_t kBusNumber = 256;
constexpr size_t kTargetNumber = 260;
constexpr size_t kOsLun = 264;
constexpr size_t kFcId = 272;
constexpr size_t kNodeAndPortName = 276;
constexpr size_t kNodeAndPortNameSize = 16;
constexpr size_t kFcpLun = 296;

void convertEntry(ByteSpan destination, ByteView source)
{
    std::array<uint8_t, kEntrySize> received{}; // source and destination may be the same memory
    copyBytes(received, source);
    const ByteReader from{received, ByteOrder::Big};
    ByteWriter to{destination, ByteOrder::Host};

    to.bytes(bytesOf(from.textAt(0, kLongestDeviceName)));
    to.u8(0);
    for (const size_t offset : {kBusNumber, kTargetNumber, kOsLun, kFcId})
        to.u32At(offset, from.u32At(offset));
    to.bytesAt(kNodeAndPortName, from.bytesAt(kNodeAndPortName, kNodeAndPortNameSize));
    to.u64At(kFcpLun, from.u64At(kFcpLun));
}

} // namespace
} // namespace rized

using namespace rized;

uint32_t SwapRcvdGftmData(void* destination, const void* source, int64_t length)
{
    if (length != 0 && anyNull({destination, source}))
        return 0;
    trace(Log::Entry, "\n\nSwapRcvdGftmData:");
    const auto size = static_cast<size_t>(length);
    if (length < 0 || size % kEntrySize != 0) {
        rm_printf("\nSwapGftmData: Bad Buffer Length. Aborting");
        return 0;
    }

    const ByteSpan to{static_cast<uint8_t*>(destination), size};
    const ByteView from{static_cast<const uint8_t*>(source), size};
    for (size_t offset = 0; offset < size; offset += kEntrySize)
        convertEntry(to.subspan(offset, kEntrySize), from.subspan(offset, kEntrySize));
    return 1;
}
