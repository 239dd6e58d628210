// The replacement of what stands at a semaphore's name, as a test holds it or watches it.
#pragma once

#include "base/descriptor.h"

#include <functional>
#include <string>

namespace rized::test {

// While it lives, the first replacement of this process stops once it has looked at the name under the replacement
// lock: it makes the file `arrived` and goes on when the file `go` stands.
class ReplacementHeld {
public:
    ReplacementHeld(std::string arrived, std::string go);
    ReplacementHeld(const ReplacementHeld&) = delete;
    ReplacementHeld& operator=(const ReplacementHeld&) = delete;
    ~ReplacementHeld();
};

// While it lives, the first detach of a mount by this process runs `step` once it has found the mount and before it
// detaches it, as the mount's account could act just then.
class BeforeDetaching {
public:
    explicit BeforeDetaching(std::function<void()> step);
    BeforeDetaching(const BeforeDetaching&) = delete;
    BeforeDetaching& operator=(const BeforeDetaching&) = delete;
    ~BeforeDetaching();
};

// The replacement lock, held by this process as another of root's would hold it, until it goes.
class ReplacementLockHeld {
public:
    ReplacementLockHeld();
    ReplacementLockHeld(const ReplacementLockHeld&) = delete;
    ReplacementLockHeld& operator=(const ReplacementLockHeld&) = delete;
    ~ReplacementLockHeld() = default;

private:
    Descriptor file_;
};

// Whether any process, or another thread of this one, holds the replacement lock now.
bool replacementLockHeld();

// What this process has done so far with the directories that replacements take out of use: how many times it listed
// /dev/shm for those that earlier ones left, how many times it began to remove some, and of each how many while the
// replacement lock was held (by any process).
struct AsideWork {
    int listings = 0;
    int listingsUnderLock = 0;
    int removals = 0;
    int removalsUnderLock = 0;
};
AsideWork asideWork();

} // namespace rized::test
