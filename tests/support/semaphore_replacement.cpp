// The tests' own steps in the replacement of what stands at a semaphore's name.
#include "support/semaphore_replacement.h"

#include "base/named_semaphore.h"
#include "support/clock.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>

namespace rized {
namespace {

struct Hold {
    std::string arrived;
    std::string go;
};

std::mutex holdLock;
std::optional<Hold> hold;

std::mutex detachLock;
std::function<void()> detachStep;

std::mutex workLock;
test::AsideWork work;

} // namespace

void beforeReplacingSemaphore(std::string_view /*path*/)
{
    std::optional<Hold> taken;
    {
        const std::scoped_lock lock{holdLock};
        taken = std::exchange(hold, std::nullopt);
    }
    if (!taken)
        return;
    test::putFile(taken->arrived, "");
    [[maybe_unused]] const bool released = test::eventually([&] { return std::filesystem::exists(taken->go); });
}

void beforeDetachingMount(std::string_view /*path*/)
{
    std::function<void()> step;
    {
        const std::scoped_lock lock{detachLock};
        step = std::exchange(detachStep, nullptr);
    }
    if (step)
        step();
}

void beforeListingLeftAside()
{
    const bool underLock = test::replacementLockHeld();
    const std::scoped_lock lock{workLock};
    ++work.listings;
    work.listingsUnderLock += underLock ? 1 : 0;
}

void beforeRemovingAside()
{
    const bool underLock = test::replacementLockHeld();
    const std::scoped_lock lock{workLock};
    ++work.removals;
    work.removalsUnderLock += underLock ? 1 : 0;
}

namespace test {

ReplacementHeld::ReplacementHeld(std::string arrived, std::string go)
{
    const std::scoped_lock lock{holdLock};
    hold = Hold{std::move(arrived), std::move(go)};
}

ReplacementHeld::~ReplacementHeld()
{
    const std::scoped_lock lock{holdLock};
    hold.reset();
}

BeforeDetaching::BeforeDetaching(std::function<void()> step)
{
    const std::scoped_lock lock{detachLock};
    detachStep = std::move(step);
}

BeforeDetaching::~BeforeDetaching()
{
    const std::scoped_lock lock{detachLock};
    detachStep = nullptr;
}

ReplacementLockHeld::ReplacementLockHeld()
{
    ::mkdir(kReplacementLockDirectory, 0700);
    file_ = Descriptor::open(kReplacementLockFile, O_RDONLY | O_CREAT, 0600);
    EXPECT_TRUE(file_) << std::strerror(errno);
    EXPECT_EQ(::flock(file_.get(), LOCK_EX), 0) << std::strerror(errno);
}

bool replacementLockHeld()
{
    // A description of its own, which the lock of any other excludes, this process's too.
    const Descriptor file = Descriptor::open(kReplacementLockFile, O_RDONLY);
    if (!file || ::flock(file.get(), LOCK_EX | LOCK_NB) == 0)
        return false;
    return errno == EWOULDBLOCK;
}

AsideWork asideWork()
{
    const std::scoped_lock lock{workLock};
    return work;
}

} // namespace test
} // namespace rized
