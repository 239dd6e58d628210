// A lease that another account holds on a file of theirs, as a member of a management group can take one on a file in
// a directory that the groups may write. Until the holder lets it go, an open of the file by anyone else waits for the
// kernel's lease-break time, unless it asks not to wait.
#pragma once

#include <string>
#include <sys/types.h>

namespace rized::test {

// A process of `account` that opens `path`, which must be the account's, takes a write lease on it, and keeps it,
// whatever asks it to give it up, until this goes.
class HeldLease {
public:
    HeldLease(const std::string& path, uid_t account);
    ~HeldLease();
    HeldLease(const HeldLease&) = delete;
    HeldLease& operator=(const HeldLease&) = delete;

    // Whether the holder still has its lease, as the kernel lists the leases.
    bool held() const;

private:
    void start(const std::string& path, uid_t account);

    pid_t holder_ = -1;
    int release_ = -1; // the holder waits until this end of its pipe is closed
};

} // namespace rized::test
