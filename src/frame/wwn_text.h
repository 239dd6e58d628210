// A world-wide name as traces and tables show it.
#pragma once

#include "base/text.h"

#include <rized/types.h>

namespace rized {

/// Lower-case pairs of digits with colons between them.
inline std::string wwnText(HBA_NAME name)
{
    return toHex(name.bytes, LetterCase::Lower, ":");
}

} // namespace rized
