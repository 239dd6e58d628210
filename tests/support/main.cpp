// Starts each test in a process and a sandbox of its own: the library builds its board map once per load, and uses
// fixed paths, host-wide semaphores and ports.
#include "base/process.h"
#include "base/text.h"
#include "core/locations.h"
#include "core/state.h"
#include "support/peer.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace rized::test {
namespace {

// Gives one program three roles, which main tells apart by its words and by the state directory.
// Outside a sandbox it finds the names of the selected tests and starts itself again for each,
// through sim/sandbox. Inside one it runs what the filter names. As a peer it wraps a registered
// body in a PeerTest, so that failed expectations become the exit status.
class PeerTest : public testing::Test {
public:
    PeerTest(PeerBody body, Arguments arguments) : body_{body}, arguments_{std::move(arguments)} {}
    void TestBody() override { body_(arguments_); }

private:
    PeerBody body_;
    Arguments arguments_;
};

int runAsPeer(const std::string& name, const Arguments& arguments)
{
    testing::RegisterTest("Peer", name.c_str(), nullptr, nullptr, __FILE__, __LINE__, [&] {
        return new PeerTest{findPeer(name), arguments};
    });
    // The tests linked into this program are registered as well, and the filter keeps them from
    // running in the peer.
    GTEST_FLAG_SET(filter, "Peer." + name);
    return RUN_ALL_TESTS();
}

int runInsideSandbox()
{
    constexpr const char* kScratch = "/tmp/rized-test";
    std::filesystem::create_directories(kScratch);
    std::filesystem::current_path(kScratch);
    ::setenv("PATH", "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", 1);
    return RUN_ALL_TESTS();
}

Arguments selectedTests()
{
    const std::string filter = GTEST_FLAG_GET(filter);
    // A filter without wildcards, lists or exclusions is taken as one full test name, which saves
    // starting the program just to list.
    if (filter.find_first_of("*?:-") == std::string::npos)
        return {filter};

    const auto listing =
        runProgram(commandFor(thisProgram(), {"--gtest_list_tests", "--gtest_filter=" + filter}), Output::Capture);
    Arguments names;
    std::string suite;
    for (const std::string_view line : splitLines(listing.value().output)) {
        const std::string word{splitWords(line).at(0)};
        // An indented line is a test of the suite last seen, whose own line already ends in the
        // dot between them.
        if (line.starts_with(' '))
            names.push_back(suite + word);
        else
            suite = word;
    }
    return names;
}

int runEachInASandbox()
{
    const Arguments names = selectedTests();
    Arguments failed;
    for (const std::string& name : names) {
        Arguments command = commandFor(thisProgram(), {"--gtest_filter=" + name, "--gtest_brief=1"});
        command.insert(command.begin(), sim::sourcePath("sim/sandbox"));
        // A single test keeps this process's output streams, so its output appears as it runs and
        // not only after a failure.
        if (names.size() == 1)
            return Child{command}.succeeded() ? EXIT_SUCCESS : EXIT_FAILURE;

        const auto result = runProgram(command, Output::Capture);
        if (result.value().exitStatus != 0) {
            failed.push_back(formatText("%s (exit status %d)", name.c_str(), result->exitStatus));
            std::fputs(result->output.c_str(), stdout);
            std::fflush(stdout);
        }
    }
    for (const std::string& name : failed)
        std::printf("FAILED: %s\n", name.c_str());
    std::printf("%zu passed, %zu failed\n", names.size() - failed.size(), failed.size());
    // A filter that selects nothing fails, so that a mistyped one does not pass for success.
    return failed.empty() && !names.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace
} // namespace rized::test

int main(int count, char** words)
{
    using namespace rized::test;

    const bool isPeer = count >= 3 && std::string_view{words[1]} == kPeerOption;
    if (isPeer)
        GTEST_FLAG_SET(brief, true);
    testing::InitGoogleMock(&count, words);

    // Flags of the framework among the peer's words were removed by InitGoogleMock, which also
    // lowered count, so the body sees only the rest.
    if (isPeer)
        return runAsPeer(words[2], Arguments(words + 3, words + count));
    // Comes before the choice below, as selectedTests starts this program to list: without it,
    // that process would list through another, and so on without end.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    return std::filesystem::exists(sim::kStateDirectory) ? runInsideSandbox() : runEachInASandbox();
}
