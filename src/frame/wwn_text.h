// A world-wide name as traces and tables show it.
#pragma once

#include "base/text.h"

#include <rized/types.h>

namespace rized {

/// Pairs of digits with colons between them, in lower case unless asked otherwise.
inline std::string wwnText(HBA_NAME name, LetterCase letters = LetterCase::Lower)
{
    return toHex(name.bytes, letters, ":");
}

} // namespace rized
