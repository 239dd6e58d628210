// Which boards the HBA API lists.
#include "model/hba_listing.h"

#include "core/boards.h"
#include "core/files.h"
#include "core/locations.h"
#include "core/state.h"

#include <filesystem>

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
    if (document("host").at("files").contains(kPlugInList))
        return;
    // The list parts its lines at blanks, and the build may lie in a folder whose name has one: it names a link.
    const std::string link = std::string{kStateDirectory} + "/libsimhba.so";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(buildPath("lib/libsimhba.so"), link);
    writeFile(kPlugInList, "simulator " + link + "\n");
}

} // namespace sim
