// Further processes of a test. A peer loads the library afresh in the test's sandbox, so it sees the same host and
// files: use one for a second process, for "after a restart", and for what the library reads or does at load and
// unload.
//
//     PEER(ReadsTheNewName) { startLibrary(); EXPECT_EQ(...); }
//     TEST(Names, AreShared) { ...; EXPECT_TRUE(runPeer("ReadsTheNewName")); }
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace rized::test {

using Arguments = std::vector<std::string>;

// A running program. One that is still there when its owner goes is killed.
class Child {
public:
    explicit Child(const Arguments& command);
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

    pid_t id() const { return id_; }
    // Waits for its end. True when the exit status is 0: for a peer, when all its expectations held.
    [[nodiscard]] bool succeeded();

private:
    pid_t id_ = 0;
};

// The command that runs a program of this build, through the emulator when the build is for another machine.
Arguments commandFor(const std::string& program, const Arguments& arguments = {});

std::string thisProgram();

Child startPeer(const std::string& name, const Arguments& arguments = {});
[[nodiscard]] bool runPeer(const std::string& name, const Arguments& arguments = {});

// A peer whose first thread ends while its work goes on in another, as a hosting daemon's main() may end its own
// thread and leave the work to others: the process's entry in the proc file system then names a zombie.
//
//     PEER(WorksAlone) { startLibrary(); onceTheFirstThreadEnded([] { putFile("told", ...); }); }
//     TEST(Work, GoesOnAlone) { const std::optional<bool> ran = runPeerWhoseFirstThreadEnds("WorksAlone"); ... }
//
// Ends the calling thread, the peer's first, and runs `work` on another once the first is seen to have ended. The
// process then exits with 0 whatever the work's expectations say, so the work tells what it found through files.
[[noreturn]] void onceTheFirstThreadEnded(void (*work)());

// Whether such a peer ended well, or nothing where its first thread was never seen to end, as under an emulator that
// keeps the thread.
std::optional<bool> runPeerWhoseFirstThreadEnds(const std::string& name);

using PeerBody = void (*)(const Arguments&);
bool registerPeer(const char* name, PeerBody body);
PeerBody findPeer(const std::string& name);

inline constexpr const char* kPeerOption = "--peer";

} // namespace rized::test

// Defines a peer. Its body sees `arguments`, and may use EXPECT and ASSERT.
#define PEER(name)                                                                                                     \
    static void peer##name(const rized::test::Arguments&);                                                             \
    [[maybe_unused]] static const bool kPeer##name = rized::test::registerPeer(#name, peer##name);                     \
    static void peer##name([[maybe_unused]] const rized::test::Arguments& arguments)
