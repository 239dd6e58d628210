// System V message queues, for the hosting process to wake its own threads with.
#include "frame/guarded.h"

#include <rized/out_of_band.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <sys/msg.h>

namespace rized {
namespace {

constexpr int32_t kFirstKey = 47000;
constexpr int32_t kLastKey = 62000;
constexpr int32_t kKeyCount = kLastKey - kFirstKey + 1;
constexpr int kQueueMode = 0666;

std::mutex keyMutex;
int32_t msgQueueKey = kFirstKey;

int32_t nextQueueKey()
{
    const std::lock_guard lock{keyMutex};
    msgQueueKey = msgQueueKey < kLastKey ? msgQueueKey + 1 : kFirstKey;
    return msgQueueKey;
}

} // namespace
} // namespace rized

using namespace rized;

int32_t CreateMsgQueue(int32_t* key, int32_t* queue)
{
    if (anyNull({key, queue})) {
        errno = EINVAL;
        return -1;
    }
    // Any local account may take keys of the range, so none is waited for: a taken key gives way to the next at once,
    // and the search ends when each has been tried, or when the system will make no queue at all.
    for (int32_t tried = 0; tried < kKeyCount; ++tried) {
        *key = nextQueueKey();
        *queue = ::msgget(*key, IPC_CREAT | IPC_EXCL | kQueueMode);
        if (*queue >= 0 || errno != EEXIST)
            return *queue;
    }
    return -1;
}

int32_t CloseMsgQueue(int32_t queue)
{
    return ::msgctl(queue, IPC_RMID, nullptr);
}

int32_t WaitForMessage(int32_t queue)
{
    struct {
        long type;
        std::array<char, 16> text;
    } message{};

    for (;;) {
        const ssize_t size = ::msgrcv(queue, &message, message.text.size(), 0, 0);
        if (size < 0 || message.type == RM_WAKE_MESSAGE_TYPE)
            return static_cast<int32_t>(size);
    }
}
