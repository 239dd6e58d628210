// The rebuild of the ram disk as a test waits for it.
#include "support/ram_disk.h"

#include "model/driver.h"
#include "support/clock.h"
#include "support/files.h"
#include "support/host.h"

#include <string>
#include <string_view>

namespace rized::test {

size_t ramDiskRebuilds()
{
    constexpr std::string_view kRebuild = "tvfc-install --createramdisk\n";
    const std::string log = fileText(sim::kScriptLog);
    size_t count = 0;
    for (size_t at = log.find(kRebuild); at != std::string::npos; at = log.find(kRebuild, at + kRebuild.size()))
        ++count;
    return count;
}

bool ramDiskRebuilt(size_t count)
{
    // The script writes its line while the rebuild holds the semaphore, so a free one after it means the end.
    return eventually([&] { return ramDiskRebuilds() >= count && semaphoreValue("/createTvnRamDisk") == 1; });
}

} // namespace rized::test
