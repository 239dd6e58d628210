// The test daemon: remote_daemon TCP-PORT WWPN [elsewhere]
//
// It serves management commands over TCP, and in band as the fabric port WWPN, until it is killed. It creates the file
// "daemon-ready" once it listens. Secure management is on when /etc/tavrinRMConfig says so. With "elsewhere" its
// callback answers only the key requests that come over TCP, and leaves every other command to a thread of its own.
#include "commands.h"
#include "model/management_link.h"

#include <rized/out_of_band.h>
#include <rized/security.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <string_view>
#include <thread>

namespace {

constexpr uint16_t kKeyRequest = 0x441;

std::mutex oneAtATime;

sim::Bytes answer(sim::Bytes frame)
{
    const std::lock_guard lock{oneAtATime};
    return answerCommand(std::move(frame));
}

struct Received {
    sim::Bytes frame;
    uint32_t tag;
    uint32_t connection;
};

void respond(const Received& received)
{
    const sim::Bytes response = answer(received.frame);
    OOB_SendMgmtResponseCommandFunc(0, response.data(), static_cast<uint32_t>(response.size()), received.tag,
                                    received.connection);
}

bool answersElsewhere = false;
std::mutex queueMutex;
std::condition_variable queued;
std::deque<Received> queue;

void answerQueued()
{
    for (;;) {
        std::unique_lock lock{queueMutex};
        queued.wait(lock, [] { return !queue.empty(); });
        const Received received = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        respond(received);
    }
}

int32_t onRequest(void* request, uint32_t length, uint32_t tag, uint32_t connection)
{
    const auto* bytes = static_cast<const uint8_t*>(request);
    Received received{{bytes, bytes + length}, tag, connection};
    const bool isKeyRequest = length >= 10 && (bytes[8] << 8 | bytes[9]) == kKeyRequest;
    if (answersElsewhere && !isKeyRequest) {
        const std::lock_guard lock{queueMutex};
        queue.push_back(std::move(received));
        queued.notify_one();
        return 0;
    }
    respond(received);
    return 0;
}

} // namespace

int main(int count, char** words)
{
    if (count != 3 && count != 4)
        return 2;
    answersElsewhere = count == 4 && std::string_view{words[3]} == "elsewhere";
    SM_Init();
    if (answersElsewhere)
        std::thread{answerQueued}.detach();

    RM_STATUS started = 0;
    OOB_RegisterForCTEventsFunc(static_cast<uint32_t>(std::stoul(words[1])), 0, onRequest, nullptr, &started);
    if (started != 0)
        return 1;
    const sim::ManagementService service{words[2]};
    std::ofstream{"daemon-ready"}.close();
    for (;;)
        service.serveOne(answer);
}
