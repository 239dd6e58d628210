// Whether a call returns at once, where a member of a management group may have left a FIFO for it to wait on.
#include "support/at_once.h"

#include "base/descriptor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace rized::test {

using namespace std::chrono_literals;

std::optional<uint32_t> resultAtOnce(const std::function<uint32_t()>& call, const std::vector<std::string>& fifos)
{
    // Far longer than any of the calls takes on the slowest configuration of a busy machine, when it does not wait.
    constexpr auto kAtOnce = 30s;
    std::future<uint32_t> result = std::async(std::launch::async, call);
    if (result.wait_for(kAtOnce) == std::future_status::ready)
        return result.get();

    // A writer that opens while the call waits to read lets it open, and one that has gone lets it read the end.
    while (result.wait_for(100ms) != std::future_status::ready) {
        for (const std::string& fifo : fifos)
            Descriptor::open(fifo, O_WRONLY | O_NONBLOCK);
    }
    result.get();
    return std::nullopt;
}

uint32_t promptly(const std::function<uint32_t()>& call)
{
    constexpr auto kPatience = 30s;
    auto task = std::make_shared<std::packaged_task<uint32_t()>>(call);
    std::future<uint32_t> result = task->get_future();
    std::thread{[task] { (*task)(); }}.detach();
    if (result.wait_for(kPatience) != std::future_status::ready) {
        ADD_FAILURE() << "the call still waits";
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    return result.get();
}

} // namespace rized::test
