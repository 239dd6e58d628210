// POSIX named semaphores that only the process's own account can reach. Their files stand in /dev/shm, where every
// account may leave a file under any name that is free: an empty one, a link, a FIFO, or a semaphore that it holds.
#pragma once

#include <semaphore.h>
#include <string_view>

namespace rized {

class NamedSemaphore {
public:
    NamedSemaphore() = default;
    NamedSemaphore(NamedSemaphore&& other) noexcept;
    NamedSemaphore& operator=(NamedSemaphore&& other) noexcept;
    ~NamedSemaphore();

    // The semaphore `name` ("/" and a name, as sem_open takes it), shared with every process that opens it so. One that
    // stands is taken only when it is this account's regular file with one name, writable by no one else and of a
    // semaphore's size, as sem_open makes one: a holder of it keeps it. Anything else at the name is removed, and a
    // new one is made exclusively, with mode 0600 and `value`. Nothing when that fails; errno tells why.
    static NamedSemaphore open(std::string_view name, unsigned value);

    explicit operator bool() const { return semaphore_ != nullptr; }
    // For sem_wait(3) and the like, never for sem_close(3).
    sem_t* get() const { return semaphore_; }

    // False when the system could not let go of it. The semaphore stays in the system for the other processes.
    bool close();

private:
    explicit NamedSemaphore(sem_t* semaphore) : semaphore_{semaphore} {}

    sem_t* semaphore_ = nullptr;
};

} // namespace rized
