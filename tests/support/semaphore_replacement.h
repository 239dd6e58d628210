// The moment at which a process of root's replaces what stands at a semaphore's name, as a test holds it there.
#pragma once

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

// How many processes of the host wait for the replacement lock now.
int waitingForReplacement();

} // namespace rized::test
