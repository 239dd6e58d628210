// The buffer in which the adapter access library lists forwarders.
#pragma once

#include "base/bytes.h"
#include "platform/nqd_fcoe.h"

#include <algorithm>
#include <limits>

namespace rized {

class ForwarderBuffer {
public:
    /// The library counts in 16 bits, so a larger room is cut to that.
    explicit ForwarderBuffer(uint32_t room)
        : room_{static_cast<uint16_t>(std::min<uint32_t>(room, std::numeric_limits<uint16_t>::max()))},
          bytes_(offsetOf(room_))
    {
        copyBytes(bytes_, bytesOf(NqdForwarderList{.Version = NQD_FCOE_RECORD_VERSION, .count = room_}));
    }

    NqdForwarderList* forLibrary() { return reinterpret_cast<NqdForwarderList*>(bytes_.data()); }

    NqdForwarderList head() const { return recordAt<NqdForwarderList>(0); }

    /// The entries that the buffer holds. The head may count more.
    size_t size() const { return std::min(head().count, room_); }

    NqdForwarder operator[](size_t index) const { return recordAt<NqdForwarder>(offsetOf(index)); }

private:
    static size_t offsetOf(size_t index) { return sizeof(NqdForwarderList) + index * sizeof(NqdForwarder); }

    template <typename Record>
    Record recordAt(size_t offset) const
    {
        Record record{};
        copyBytes(writableBytesOf(record), ByteView{bytes_}.subspan(offset));
        return record;
    }

    uint16_t room_;
    Bytes bytes_;
};

} // namespace rized
