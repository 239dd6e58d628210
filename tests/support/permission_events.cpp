// Answering the kernel's permission events of one file on a thread of the test's.
#include "support/permission_events.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

namespace rized::test {

// Marks one path with fanotify and answers its permission events on a thread, which starts only if
// the mark was set. Whoever touches the file waits in the kernel until answerEvents has written
// the verdict of answer_. That function runs on the watcher's thread, so what it shares with the
// test needs synchronisation.
PermissionEvents::PermissionEvents(const std::string& path, uint64_t events, Answer answer)
    : watch_{::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDWR)}, answer_{std::move(answer)}
{
    watching_ = watch_ && ::fanotify_mark(watch_.get(), FAN_MARK_ADD, events, AT_FDCWD, path.c_str()) == 0;
    if (watching_)
        watcher_ = std::jthread{[this](const std::stop_token& stop) { answerEvents(stop); }};
}

void PermissionEvents::answerEvents(const std::stop_token& stop) const
{
    // Bounds how long a stop request goes unnoticed while no event comes.
    constexpr int kPollMilliseconds = 20;
    while (!stop.stop_requested()) {
        pollfd ready{.fd = watch_.get(), .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, kPollMilliseconds) != 1)
            continue;
        std::array<char, 4096> events{};
        const ssize_t length = ::read(watch_.get(), events.data(), events.size());
        // Each event is copied out of the buffer, as the kernel's records are laid end to end.
        fanotify_event_metadata event{};
        // Records of 24 bytes each would start at 0 and 24; a failed read gives -1 and skips the
        // loop.
        for (size_t at = 0; length > 0 && at + sizeof event <= static_cast<size_t>(length); at += event.event_len) {
            std::memcpy(&event, &events[at], sizeof event);
            // A length of 0 would leave the loop at the same record for ever.
            if (event.event_len < sizeof event)
                break;
            const Descriptor file{event.fd};
            // The kernel matches the answer to its event by this descriptor number, so file must
            // stay open until the write.
            const fanotify_response response{.fd = file.get(),
                                             .response = answer_(file) ? uint32_t{FAN_ALLOW} : uint32_t{FAN_DENY}};
            EXPECT_EQ(::write(watch_.get(), &response, sizeof response), static_cast<ssize_t>(sizeof response));
        }
    }
}

} // namespace rized::test
