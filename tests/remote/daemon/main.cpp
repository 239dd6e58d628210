// The test daemon: remote_daemon TCP-PORT WWPN
//
// It serves management commands over TCP, and in band as the fabric port WWPN, until it is killed. It creates the file
// "daemon-ready" once it listens. Secure management is on when /etc/tavrinRMConfig says so.
#include "commands.h"
#include "model/management_link.h"

#include <rized/out_of_band.h>
#include <rized/security.h>

#include <fstream>
#include <mutex>

namespace {

std::mutex oneAtATime;

sim::Bytes answer(sim::Bytes frame)
{
    const std::lock_guard lock{oneAtATime};
    return answerCommand(std::move(frame));
}

int32_t onRequest(void* request, uint32_t length, uint32_t tag, uint32_t connection)
{
    const auto* bytes = static_cast<const uint8_t*>(request);
    const sim::Bytes response = answer({bytes, bytes + length});
    return static_cast<int32_t>(
        OOB_SendMgmtResponseCommandFunc(0, response.data(), static_cast<uint32_t>(response.size()), tag, connection));
}

} // namespace

int main(int count, char** words)
{
    if (count != 3)
        return 2;
    SM_Init();

    RM_STATUS started = 0;
    OOB_RegisterForCTEventsFunc(static_cast<uint32_t>(std::stoul(words[1])), 0, onRequest, nullptr, &started);
    if (started != 0)
        return 1;
    const sim::ManagementService service{words[2]};
    std::ofstream{"daemon-ready"}.close();
    for (;;)
        service.serveOne(answer);
}
