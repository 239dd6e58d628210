// The opening of a call that names a board.
#pragma once

#include "core/boards.h"
#include "core/calls.h"
#include "platform/nqd.h"

namespace sim {

// A Call that also fails when there is no such board.
//
//     const BoardCall call{"ReadCtlReg", board, {{"offset", offset}}};
//     if (call.failed())
//         return call.status();
class BoardCall {
public:
    BoardCall(const char* name, uint32_t number, Json details = Json::object())
        : call_{name, withBoard(std::move(details), number)}, exists_{number < boardCount()}
    {
    }

    bool boardExists() const { return exists_; }
    bool failed() const { return call_.failed() || !exists_; }
    Json reply() const { return call_.reply(); }

    // The status that the test chose, or else `usual`.
    uint32_t status(uint32_t usual = NQD_ERROR) const
    {
        return call_.failed() ? static_cast<uint32_t>(call_.status(static_cast<int32_t>(usual))) : usual;
    }

private:
    static Json withBoard(Json details, uint32_t number)
    {
        details["board"] = number;
        return details;
    }

    Call call_;
    bool exists_;
};

} // namespace sim
