// The journal, and the rules that fail or hold calls. The rules are the document "rules".
#include "core/calls.h"

#include "core/files.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

namespace sim {
namespace {

using namespace std::chrono_literals;

// Lets a test fail, hold and record the calls of the simulated host. A Call takes the state lock,
// waits if a hold strikes, then picks its fault and writes its journal entry, and its constructor
// returns with the lock held. Tests steer this through the document "rules", where a Hold and the
// held Call signal each other by a state that goes from "armed" to "reached" to "released".
const std::string& journalPath()
{
    static const std::string& path = *new std::string{std::string{kStateDirectory} + "/data/journal"};
    return path;
}

// An empty pattern fits every name, and a final '*' makes it a prefix. Details that the entry has
// beyond the wanted ones do not matter.
bool matches(std::string_view pattern, const Json& wanted, const Json& entry)
{
    const std::string_view name = entry.at("call").get_ref<const std::string&>();
    if (pattern.ends_with('*') ? !name.starts_with(pattern.substr(0, pattern.size() - 1))
                               : !pattern.empty() && name != pattern)
        return false;

    for (const auto& detail : wanted.items()) {
        const auto found = entry.find(detail.key());
        if (found == entry.end() || *found != detail.value())
            return false;
    }
    return true;
}

// `nth` counts from 1. With nth 3 and times 2 the rule lets two matching calls pass, then strikes
// the third and fourth.
Json ruleFor(const Match& match, unsigned nth, unsigned times)
{
    return {{"call", match.call}, {"details", match.details}, {"skip", nth - 1}, {"times", times}};
}

// Counts the call against every rule of the list that it matches, and returns the first rule that strikes.
Json applyRules(const char* list, const Json& entry)
{
    Json struck;
    const auto rules = document("rules").find(list);
    for (size_t index = 0; rules != document("rules").end() && index < rules->size(); ++index) {
        const Json& rule = rules->at(index);
        if (rule.at("times") == 0 || !matches(rule.at("call").get_ref<const std::string&>(), rule.at("details"), entry))
            continue;

        // A rule uses up its skips even on a call that an earlier rule strikes, but a ready rule
        // that comes second keeps its times for a later call.
        const bool skips = rule.at("skip") != 0;
        if (!skips && !struck.is_null())
            continue;
        if (!skips)
            struck = rule;
        Json& counter = editDocument("rules")[list][index][skips ? "skip" : "times"];
        counter = counter.get<unsigned>() - 1;
    }
    return struck;
}

std::string holdPointer(const std::string& id)
{
    return "/holding/" + id;
}

} // namespace

Call::Call(const char* name, Json details) : name_{name}
{
    details["call"] = name;
    lock_.emplace();

    if (const Json hold = applyRules("holds", details); !hold.is_null()) {
        const std::string pointer = holdPointer(hold.at("id"));
        // A hold released before its call arrives is no longer armed, so the call passes without
        // waiting.
        if (get("rules", pointer) == "armed")
            set("rules", pointer, "reached");
        // The lock is given up during the wait, so that other threads can use the state and
        // release the hold.
        lock_.reset();
        while (get("rules", pointer) == "reached")
            std::this_thread::sleep_for(2ms);
        lock_.emplace();
    }

    // Faults are chosen after the wait, so one that is added while the call is held can still
    // strike it.
    fault_ = applyRules("faults", details);
    if (failed())
        details["failed"] = true;
    // The dump puts each entry on one line, as journal() needs, and replaces invalid UTF-8 instead
    // of throwing.
    if (document("rules").value("journal", false))
        appendToFile(journalPath(), details.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n');
}

Call::~Call()
{
    // The library would turn the exception into a status, and a test might take that for the adapter's answer.
    if (std::uncaught_exceptions() > exceptions_) {
        std::fprintf(stderr, "simulated host: %s threw an exception\n", name_);
        std::abort();
    }
}

int32_t Call::status(int32_t usual) const
{
    // Reading 64 bits and then narrowing lets a rule give an unsigned status: 0xFFFFFFFF becomes
    // -1.
    return failed() ? static_cast<int32_t>(fault_.value("status", int64_t{usual})) : 0;
}

Json Call::reply() const
{
    return failed() ? fault_.at("reply") : Json::object();
}

void failCalls(const Match& match, const Fault& fault)
{
    Json rule = ruleFor(match, fault.nth, fault.times);
    rule["reply"] = fault.reply;
    if (fault.status)
        rule["status"] = *fault.status;

    const StateLock lock;
    editDocument("rules")["faults"].push_back(rule);
}

void clearFaults()
{
    set("rules", "/faults", Json::array());
}

Hold::Hold(const Match& match, unsigned nth)
{
    // One lock covers both the rule and its "armed" state, since a call that met the rule alone
    // would not stop.
    const StateLock lock;
    Json& holds = editDocument("rules")["holds"];
    id_ = "hold" + std::to_string(holds.size());
    holds.push_back(ruleFor(match, nth, 1));
    holds.back()["id"] = id_;
    set("rules", holdPointer(id_), "armed");
}

// Gives up after a minute. Ask before release(), because a released hold no longer counts as
// reached.
bool Hold::reached() const
{
    const auto deadline = std::chrono::steady_clock::now() + 1min;
    while (get("rules", holdPointer(id_)) != "reached") {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

void Hold::release()
{
    set("rules", holdPointer(id_), "released");
}

std::vector<Json> journal(const Match& match)
{
    const StateLock lock;
    std::vector<Json> entries;
    std::istringstream lines{readFile(journalPath()).value_or("")};
    for (std::string line; std::getline(lines, line);) {
        if (Json entry = Json::parse(line); matches(match.call, match.details, entry))
            entries.push_back(std::move(entry));
    }
    return entries;
}

// A held call is not counted until it goes on, as its entry is written after the wait.
size_t countCalls(const Match& match)
{
    return journal(match).size();
}

void clearJournal()
{
    const StateLock lock;
    writeFile(journalPath(), "");
}

void keepJournal(bool keep)
{
    set("rules", "/journal", keep);
}

} // namespace sim
