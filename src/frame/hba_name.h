// Comparing and converting the eight-byte names of ports and functions.
#pragma once

#include "base/bytes.h"

#include <rized/types.h>

#include <bit>
#include <cstring>
#include <ctime> // hbaapi.h uses struct tm without declaring it
#include <hbaapi.h>

inline bool operator==(const HBA_NAME& left, const HBA_NAME& right)
{
    return std::memcmp(left.bytes, right.bytes, sizeof left.bytes) == 0;
}

inline bool operator==(const HBA_WWN& left, const HBA_WWN& right)
{
    return std::memcmp(left.wwn, right.wwn, sizeof left.wwn) == 0;
}

namespace rized {

inline HBA_WWN toWwn(HBA_NAME name)
{
    return std::bit_cast<HBA_WWN>(name);
}

inline HBA_NAME toName(HBA_WWN wwn)
{
    return std::bit_cast<HBA_NAME>(wwn);
}

// The first eight bytes; fewer are filled up with zeros.
inline HBA_NAME toName(ByteView bytes)
{
    HBA_NAME name{};
    copyBytes(name.bytes, bytes);
    return name;
}

// The name's memory as a host-order number, for use as the key of a map.
inline uint64_t nameKey(HBA_NAME name)
{
    return std::bit_cast<uint64_t>(name);
}

inline bool isZero(HBA_NAME name)
{
    return nameKey(name) == 0;
}

} // namespace rized
