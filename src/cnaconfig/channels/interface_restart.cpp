// The interface is found through the function's attributes, and taken down and up again with the host's tool.
#include "cnaconfig/channels/interface_restart.h"

#include "base/process.h"
#include "frame/hba_name.h"
#include "queries/attributes/block.h"
#include "queries/attributes/builders.h"

#include <net/if.h>

namespace rized {
namespace {

// The name comes from the adapter's daemon, and must not be taken for an option.
bool isInterfaceName(std::string_view name)
{
    return !name.empty() && name.size() < IF_NAMESIZE && !name.starts_with('-');
}

} // namespace

RM_STATUS restartInterface(HBA_NAME function)
{
    AttrBlockBuffer block;
    if (const RM_STATUS status = buildPortAttributes(function, block.writer()))
        return status;

    const uint32_t state = block.records().int32(RM_ATTR_PORT_STATE).value_or(HBA_PORTSTATE_ONLINE);
    const std::string name = block.records().text(RM_ATTR_INTERFACE_NAME).value_or("");
    if (state == HBA_PORTSTATE_ONLINE && isInterfaceName(name)) {
        runProgram({"ifdown", name}, Output::Discard);
        runProgram({"ifup", name}, Output::Discard);
    }
    return RM_STATUS_OK;
}

} // namespace rized
