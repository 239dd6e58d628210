// Every call into a stand-in passes through here: it is written to the journal, and a test can fail it or hold it.
#pragma once

#include "core/state.h"

namespace sim {

// The first line of every stand-in function. It holds the state lock until the function returns.
//
//     const Call call{"ReadCtlReg", {{"board", board}, {"offset", offset}}};
//     if (call.failed())
//         return call.status();
class Call {
public:
    explicit Call(const char* name, Json details = Json::object());
    ~Call();

    bool failed() const { return !fault_.is_null(); }
    // The status that the test chose. A fault that names none gives `usual`, this call's own way to say "failed".
    int32_t status(int32_t usual = 1) const;
    // Whatever else the test chose for the failure, such as {"mailboxStatus": 253}; an empty object otherwise.
    Json reply() const;

private:
    std::optional<StateLock> lock_;
    Json fault_;
    const char* name_;
    int exceptions_ = std::uncaught_exceptions();
};

// Picks calls: those with this name (any, when it is empty; a last '*' stands for any rest) whose details include
// these.
struct Match {
    std::string call;
    Json details = Json::object();
};

inline constexpr unsigned kAlways = ~0U;

struct Fault {
    std::optional<int64_t> status;
    unsigned nth = 1;   // the first matching call to fail, counted from now
    unsigned times = 1; // how many fail in a row
    Json reply = Json::object();
};

//     failCalls({"HBA_GetAdapterAttributes", {{"board", 1}}}, {.status = HBA_STATUS_ERROR_STALE_DATA, .times = 2});
void failCalls(const Match& match, const Fault& fault = {});
void clearFaults();

// While it lives, the n-th matching call waits before it takes effect. Other calls go on.
class Hold {
public:
    explicit Hold(const Match& match, unsigned nth = 1);
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { release(); }

    // Waits for the call to arrive; false when it does not within a minute.
    [[nodiscard]] bool reached() const;
    void release();

private:
    std::string id_;
};

// The calls so far, of all processes: each is its details plus "call", the name, and "failed": true if a fault hit it.
std::vector<Json> journal(const Match& match = {});
size_t countCalls(const Match& match = {});
void clearJournal();
// Long runs switch the journal off.
void keepJournal(bool keep);

} // namespace sim
