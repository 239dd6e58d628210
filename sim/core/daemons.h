// Idle processes that stand for the host's daemons: they have the right name, and process 1 is their parent.
#pragma once

#include <string>
#include <sys/types.h>

namespace sim {

pid_t startDaemon(const std::string& name);
void stopDaemon(const std::string& name);
bool daemonRuns(const std::string& name);

} // namespace sim
