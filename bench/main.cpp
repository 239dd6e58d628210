// Prints the table of figures, and fails when one is missed. Run it with ./dev bench.
#include "core/state.h"
#include "figures.h"

#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace rized::bench {
namespace {

constexpr int kRounds = 5;
// Five rounds of about 0.2 seconds make one secondsFor() call last about a second or more, however
// quick the work is.
constexpr double kRoundSeconds = 0.2;

// Set by report() and read at the end of main(). It must be set in the parent: a change made
// inside a measurement would be lost with the forked child.
bool gMissed = false;

// Collects the lowest mean and prints nothing, in place of the benchmark library's own output.
class BestTime : public benchmark::BenchmarkReporter {
public:
    // Returning false here would make the benchmark library skip the runs.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // With repetitions the library also hands over aggregates, such as the standard
            // deviation. That one is usually far smaller than a mean and would win as the minimum.
            if (run.run_type == Run::RT_Iteration)
                seconds = std::min(seconds, run.real_accumulated_time / static_cast<double>(run.iterations));
        }
    }

    double seconds = std::numeric_limits<double>::infinity();
};

} // namespace

void report(const std::string& what, double figure, double limit)
{
    // A failed measurement arrives as NaN, which is not <= any limit, so it is printed as MISSED
    // and fails the run.
    const bool reached = figure <= limit;
    std::printf("%-72s %8.2f %8.2f  %s\n", what.c_str(), figure, limit, reached ? "ok" : "MISSED");
    gMissed |= !reached;
}

void note(const std::string& what, double figure)
{
    std::printf("%-72s %8.2f\n", what.c_str(), figure);
}

// Forks, measures in the child and passes the figure back through a pipe as the raw bytes of a
// double. If anything goes wrong, the caller gets NaN.
double inFreshProcess(const std::function<double()>& measure)
{
    double figure = std::numeric_limits<double>::quiet_NaN();
    int ends[2];
    // Text still buffered at the fork would be copied into the child as well. The flush also shows
    // the finished rows before a long measurement starts.
    std::fflush(nullptr);
    if (::pipe(ends) != 0)
        return figure;

    const pid_t child = ::fork();
    if (child == 0) {
        // What the library prints would break up the table.
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        // An exception, such as one from require(), is not caught here or further up. It
        // terminates the child, and the parent sees that as a status other than zero.
        figure = measure();
        ::_exit(::write(ends[1], &figure, sizeof figure) == sizeof figure ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    // Starting at -1 makes a failed fork or wait count as a failure. The status is tested before
    // the pipe is read, because the parent still holds the writing end: a read after a child that
    // wrote nothing would block forever.
    int status = -1;
    ::waitpid(child, &status, 0);
    if (status != 0 || ::read(ends[0], &figure, sizeof figure) != sizeof figure)
        std::fputs("a measurement failed\n", stderr);
    ::close(ends[0]);
    ::close(ends[1]);
    return figure;
}

double secondsFor(const std::function<void()>& work)
{
    // Registrations outlive a call. Without this, a second call in the same process would run the
    // earlier work again, through a reference that may no longer be valid.
    benchmark::ClearRegisteredBenchmarks();
    const auto rounds = [&](benchmark::State& state) {
        for ([[maybe_unused]] const auto iteration : state)
            work();
    };
    // Real time is what counts here, since work that waits for a socket or a disk uses little
    // processor time.
    benchmark::RegisterBenchmark("work", rounds)->UseRealTime()->MinTime(kRoundSeconds)->Repetitions(kRounds);
    BestTime best;
    benchmark::RunSpecifiedBenchmarks(&best);
    return best.seconds;
}

void require(RM_STATUS status)
{
    if (status != RM_STATUS_OK)
        throw std::runtime_error{"a measured call answered " + std::to_string(status)};
}

} // namespace rized::bench

int main(int count, char** words)
{
    using namespace rized::bench;

    // Checked before anything else, because the measurements write below /etc and /usr/sbin.
    if (!std::filesystem::exists(sim::kStateDirectory)) {
        std::fputs("bench: this overwrites system files, so it runs only in the sandbox: use ./dev bench\n", stderr);
        return EXIT_FAILURE;
    }
    benchmark::Initialize(&count, words);
    std::printf("%-72s %8s %8s\n", "", "figure", "limit");
    reportRemote();
    reportComputation();
    reportPorts();
    return gMissed ? EXIT_FAILURE : EXIT_SUCCESS;
}
