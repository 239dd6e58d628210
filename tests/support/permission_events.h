// The kernel's permission events of one file: each open or read of it waits, before it goes on, for the answer that a
// thread of the test's gives, so that a test can change the file at that moment, or refuse the call as a security
// module may.
#pragma once

#include "base/descriptor.h"

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace rized::test {

class PermissionEvents {
public:
    // What is done with the file, as the event opened it, before the call goes on; and whether the call may go on.
    using Answer = std::function<bool(const Descriptor& file)>;

    // For the `events` (FAN_OPEN_PERM, FAN_ACCESS_PERM) of the file at `path`, from now until this goes.
    PermissionEvents(const std::string& path, uint64_t events, Answer answer);
    PermissionEvents(const PermissionEvents&) = delete;
    PermissionEvents& operator=(const PermissionEvents&) = delete;
    ~PermissionEvents() = default;

    // A kernel without permission events, or an emulator of another processor, may give none.
    bool watching() const { return watching_; }

private:
    void answerEvents(const std::stop_token& stop) const;

    Descriptor watch_;
    Answer answer_;
    bool watching_ = false;
    std::jthread watcher_; // stopped and joined first, before the watch is closed
};

} // namespace rized::test
