// Which boards the HBA API lists.
#include "model/hba_listing.h"

#include "core/boards.h"
#include "core/files.h"
#include "core/locations.h"

namespace sim {

uint32_t listedAdapterCount()
{
    const Json& host = document("host");
    return host.contains("hbaApiOrder") ? static_cast<uint32_t>(host.at("hbaApiOrder").size()) : boardCount();
}

std::optional<uint32_t> listedBoard(uint32_t index)
{
    if (index >= listedAdapterCount())
        return std::nullopt;
    const Json& host = document("host");
    return host.contains("hbaApiOrder") ? host.at("hbaApiOrder").at(index).get<uint32_t>() : index;
}

std::atomic<int>& openHbaHandles()
{
    static std::atomic<int> count{0};
    return count;
}

void installHbaApi()
{
    constexpr const char* kPlugInList = "/etc/hba.conf";
    if (!document("host").at("files").contains(kPlugInList))
        writeFile(kPlugInList, "simulator " + buildPath("lib/libsimhba.so") + "\n");
}

} // namespace sim
