// What the operations on profiles share.
#pragma once

#include <rized/cna_tree.h>
#include <rized/model.h>

namespace rized {

inline RM_STATUS findController(HBA_NAME port, QunaTag& controller)
{
    QunaTag physicalPort = 0;
    return TvnGetCNAPortDiscoConfigTags(port, &controller, &physicalPort);
}

/// The other bits of a record's flags belong to the caller.
inline void setFlag(uint32_t& flags, uint32_t flag, bool on)
{
    flags = on ? flags | flag : flags & ~flag;
}

} // namespace rized
