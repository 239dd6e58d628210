// The tests' own steps in the replacement of what stands at a semaphore's name.
#include "support/semaphore_replacement.h"

#include "base/named_semaphore.h"
#include "support/clock.h"
#include "support/files.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/sem.h>

namespace rized {
namespace {

struct Hold {
    std::string arrived;
    std::string go;
};

std::mutex holdLock;
std::optional<Hold> hold;

std::mutex workLock;
test::AsideWork work;

bool replacementLockHeld()
{
    const int set = ::semget(kReplacementLockKey, 0, 0);
    return set >= 0 && ::semctl(set, 0, GETVAL) > 0;
}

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

void beforeListingLeftAside()
{
    const std::scoped_lock lock{workLock};
    ++work.listings;
}

void beforeRemovingAside()
{
    const bool underLock = replacementLockHeld();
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

int waitingForReplacement()
{
    const int set = ::semget(kReplacementLockKey, 0, 0);
    return set >= 0 ? ::semctl(set, 0, GETZCNT) : 0;
}

AsideWork asideWork()
{
    const std::scoped_lock lock{workLock};
    return work;
}

} // namespace test
} // namespace rized
