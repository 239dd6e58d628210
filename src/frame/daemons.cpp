// Finding the daemons among the host's processes, and waiting for the converged-adapter daemon to be in step.
#include "frame/daemons.h"

#include "base/clock.h"
#include "base/file.h"
#include "base/text.h"
#include "frame/log.h"

#include <rized/model.h>

#include <cerrno>

namespace rized {
namespace {

// Finds processes by scanning the numeric entries of /proc and comparing the name in each stat
// file. The lookups share one scan and differ in the name, in whether the parent must be process 1
// and in what they log. SynchWithQuna builds on them: it asks for the daemon first and polls the
// converged-adapter model only if there is one. Nothing is remembered between calls, so each
// lookup scans afresh.
constexpr const char* kQunaDaemon = "quna2d";
constexpr const char* kManagementServer = "vadadorivo";
constexpr const char* kCommandLineTool = "adpcli";
constexpr auto kSynchLimit = 20s;
constexpr auto kSynchStep = 3s;

enum class Parent { Init, Any };

// A stat file reads "pid (name) state parent ...". The name may hold any character, brackets too.
bool isProcessNamed(std::string_view stat, std::string_view name, Parent parent)
{
    const size_t open = stat.find('(');
    // Searching for the last bracket keeps a name such as "a) b" whole in "7 (a) b) S 1". A
    // missing opening bracket gives npos, which is greater than `close` and so refused.
    const size_t close = stat.rfind(')');
    if (close == std::string_view::npos || open > close || stat.substr(open + 1, close - open - 1) != name)
        return false;
    const auto fields = splitWords(stat.substr(close + 1));
    return parent == Parent::Any || (fields.size() >= 2 && fields[1] == "1");
}

pid_t findProcess(std::string_view name, Parent parent, const char* caller)
{
    // An unreadable /proc counts as an empty one, so the caller gets 0, as for no match.
    for (const std::string& entry : listDirectory("/proc").value_or(std::vector<std::string>{})) {
        const auto pid = parseUnsigned(entry);
        if (!pid)
            continue;
        const std::string path = "/proc/" + entry + "/stat";
        const auto stat = readTextFile(path);
        if (stat && isProcessNamed(*stat, name, parent))
            return static_cast<pid_t>(*pid);
        // A process may end between the listing and the read, so these two errors are expected and
        // stay out of the log.
        if (!stat && errno != ENOENT && errno != ESRCH)
            trace(Log::Always, "\n%s: ERROR: fopen of %s errno = %d", caller, path.c_str(), errno);
    }
    return 0;
}

bool isSynchronised(QunaSynch mode, uint32_t& boardCount)
{
    if (mode == QunaSynch::RebuildModel)
        return TvnInitCNAMgmt(1) == RM_STATUS_OK;
    TvnGetCNABoardCount(&boardCount);
    return boardCount != 0;
}

} // namespace

pid_t GetQunaPid()
{
    const pid_t pid = findProcess(kQunaDaemon, Parent::Init, "GetQunaPid");
    if (pid != 0)
        traceLine(Log::Error, "GetQunaPid succeeded. QunaPid=%d", pid);
    else
        trace(Log::Error, "\nGetQunaPid: ERROR: No %s process found!", kQunaDaemon);
    return pid;
}

pid_t GetViVerivaPid()
{
    const pid_t pid = findProcess(kManagementServer, Parent::Init, "GetViVerivaPid");
    if (pid == 0)
        trace(Log::Always, "\nGetViVerivaPid: ERROR: No %s parent process found!", kManagementServer);
    return pid;
}

pid_t GetAdpCliPid()
{
    return findProcess(kCommandLineTool, Parent::Any, "GetAdpCliPid");
}

RM_STATUS SynchWithQuna(QunaSynch mode, uint32_t& boardCount)
{
    // Without a daemon there is nothing to wait for: this is a success, and `boardCount` stays as
    // it was.
    if (GetQunaPid() == 0)
        return RM_STATUS_OK;

    // The sleep comes before the check, so even a ready model costs 3 seconds. The deadline is
    // tested before the sleep: a round begun at 18 seconds still checks at 21.
    for (const clock::Instant deadline = clock::now() + kSynchLimit; clock::now() < deadline;) {
        clock::sleepFor(kSynchStep);
        if (isSynchronised(mode, boardCount))
            return RM_STATUS_OK;
    }
    return RM_STATUS_ERROR;
}

} // namespace rized
