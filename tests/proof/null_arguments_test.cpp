// Gives every export a null for each of its pointer arguments in turn, each call in a process of its own.
#include "proof/null_arguments.h"

#include "core/calls.h"
#include "core/locations.h"
#include "support/files.h"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace rized::test::nulls {

namespace {

std::vector<const Table*>& tables()
{
    static std::vector<const Table*> all;
    return all;
}

} // namespace

Table::Table(std::initializer_list<Row> rows) : rows_{std::move(rows)}
{
    tables().push_back(this);
}

const std::vector<const Table*>& Table::all()
{
    return tables();
}

namespace {

// What the child saw, sent back through a pipe.
struct Report {
    int64_t status = 0;
    bool held = false;
    std::array<char, 256> what{};
};

struct Outcome {
    std::optional<Report> report; // none when the child died or hung
    std::string death;
};

constexpr int kPatience = 60'000; // ms; a call that waits out the semaphores' time-outs still ends well within it

[[noreturn]] void callInChild(const Row& row, HBA_NAME port, unsigned nullAt, int output)
{
    const int silence = ::open("/dev/null", O_WRONLY);
    ::dup2(silence, STDOUT_FILENO);

    if (row.prepare != nullptr) {
        row.prepare();
        sim::clearJournal();
    }
    Arguments arguments{port, row.number, nullAt};
    Report report;
    report.status = row.call(arguments);
    std::fflush(nullptr);
    if (const testing::AssertionResult nothing = nothingIsHeld(); !nothing) {
        report.held = true;
        std::snprintf(report.what.data(), report.what.size(), "%s", nothing.message());
    }
    [[maybe_unused]] const ssize_t written = ::write(output, &report, sizeof report);
    ::_exit(0);
}

Outcome callInItsOwnProcess(const Row& row, HBA_NAME port, unsigned nullAt)
{
    std::array<int, 2> pipe{};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0)
        return {.death = "no pipe"};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        callInChild(row, port, nullAt, pipe[1]);
    }
    ::close(pipe[1]);

    Outcome outcome;
    Report report;
    pollfd ready{.fd = pipe[0], .events = POLLIN, .revents = 0};
    if (::poll(&ready, 1, kPatience) == 1 && ::read(pipe[0], &report, sizeof report) == sizeof report)
        outcome.report = report;
    else
        ::kill(child, SIGKILL);
    ::close(pipe[0]);

    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        outcome.death = std::string{"killed by "} + ::strsignal(WTERMSIG(status));
    else if (!outcome.report)
        outcome.death = "ended without an answer";
    return outcome;
}

int64_t expectedStatus(const Row& row, unsigned nullAt)
{
    for (const auto& [pointer, status] : row.statuses) {
        if (pointer == nullAt)
            return status;
    }
    return row.status;
}

std::string callsOf(const std::vector<sim::Json>& calls)
{
    std::string names;
    for (const sim::Json& call : calls)
        names += call.at("call").get<std::string>() + " ";
    return names;
}

TEST(NullArgument, NoExportCrashesHoldsAnythingOrReachesTheAdapter)
{
    // The default host with the key manager's library installed, which a row can load.
    startOn("key-manager");
    for (const Table* table : Table::all()) {
        for (const Row& row : table->rows()) {
            const HBA_NAME port = row.port();
            for (unsigned nullAt = 0; nullAt < row.pointers; ++nullAt) {
                sim::clearJournal();
                const Outcome outcome = callInItsOwnProcess(row, port, nullAt);
                const std::string what = std::string{row.name} + ", pointer " + std::to_string(nullAt) + " null";
                if (!outcome.report) {
                    ADD_FAILURE() << what << ": " << outcome.death;
                    ASSERT_TRUE(nothingIsHeld()) << what;
                    continue;
                }
                EXPECT_EQ(outcome.report->status, expectedStatus(row, nullAt)) << what;
                EXPECT_FALSE(outcome.report->held) << what << ": " << outcome.report->what.data();
                if (row.quiet) {
                    EXPECT_EQ(callsOf(sim::journal()), "") << what;
                }
                ASSERT_TRUE(nothingIsHeld()) << what;
            }
        }
    }
}

// Data that the library exports, which takes no arguments.
const std::set<std::string> kNotFunctions{"gDriverParamsBuf1"};

TEST(NullArgument, TheTablesListEveryExportOnce)
{
    std::multiset<std::string> listed;
    for (const Table* table : Table::all()) {
        for (const Row& row : table->rows())
            listed.insert(row.name);
    }

    std::istringstream exported{shell("sed -n '/^global:/,/^local:/s/^ *\\([A-Za-z_0-9]*\\);.*/\\1/p' '" +
                                      sim::sourcePath("src/librized.map") + "'")};
    std::set<std::string> functions;
    for (std::string name; exported >> name;) {
        if (!kNotFunctions.contains(name))
            functions.insert(name);
    }
    ASSERT_GT(functions.size(), 500U);

    for (const std::string& name : functions)
        EXPECT_EQ(listed.count(name), 1U) << name;
    for (const std::string& name : listed)
        EXPECT_TRUE(functions.contains(name)) << name << " is no export";
}

} // namespace
} // namespace rized::test::nulls
