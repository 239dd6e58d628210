// Named semaphores that only root can reach.
#include "base/named_semaphore.h"

#include <barrier>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace rized::test {
namespace {

int valueOf(const NamedSemaphore& semaphore)
{
    int value = -1;
    ::sem_getvalue(semaphore.get(), &value);
    return value;
}

// As the daemon and the tool do on the first start after a boot: each finds the name free and makes one, and they
// must still end with one semaphore between them.
TEST(NamedSemaphore, ThoseMadeTogetherUnderAFreeNameAreOne)
{
    constexpr size_t kTogether = 8;
    for (int round = 0; round < 50; ++round) {
        std::filesystem::remove("/dev/shm/sem.together");
        std::vector<NamedSemaphore> opened(kTogether);
        std::barrier start{kTogether};
        {
            std::vector<std::jthread> openers;
            for (NamedSemaphore& semaphore : opened)
                openers.emplace_back([&] {
                    start.arrive_and_wait();
                    semaphore = NamedSemaphore::open("/together", 1);
                });
        }
        for (const NamedSemaphore& semaphore : opened)
            ASSERT_TRUE(semaphore);
        ASSERT_EQ(::sem_trywait(opened.front().get()), 0);
        for (const NamedSemaphore& semaphore : opened)
            ASSERT_EQ(valueOf(semaphore), 0) << "round " << round;
    }
}

} // namespace
} // namespace rized::test
