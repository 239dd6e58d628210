// The driver is loaded from the initial ram disk, so its module options count only once that has been rebuilt.
#pragma once

namespace rized {

/// Starts a rebuild in the background, and returns whether it could. The rebuild first waits five seconds for further
/// changes, and does nothing when another is under way anywhere on the host. Nobody learns its outcome.
bool fork_ramdisk_task();

} // namespace rized
