// Questions to the model, in forms that compare in one line. Tags and ids are given as the numbers that callers use.
#pragma once

#include "support/host.h"
#include "support/tree.h"

#include <rized/rized.h>

#include <map>

namespace rized::test {

// The functions of the first adapter of a host, if that is a converged one.
inline constexpr HBA_NAME kNic0{{0x00, 0x00, 0x7e, 0x01, 0x00, 0x00}};
inline constexpr HBA_NAME kNic1{{0x00, 0x00, 0x7e, 0x01, 0x00, 0x01}};
inline constexpr HBA_NAME kIscsi0{{0x00, 0x00, 0x7e, 0x01, 0x00, 0x04}};
inline constexpr HBA_NAME kFcoe0{{0x10, 0x00, 0x00, 0x00, 0x7e, 0x00, 0x01, 0x00}};

// The first NIC function of the adapter at this place in the host's list.
HBA_NAME firstNicOf(uint8_t adapter);

// An adapter whose controller has these options, or these nodes.
Json withTree(const std::string& kind, const Json& options);
Json withNodes(const std::string& kind, const Json& nodes);

// What a number getter gives: the value, or one of these.
inline constexpr int64_t kUntouched = 0xA5A5A5A5;
constexpr int64_t failed(RM_STATUS status)
{
    return -int64_t{status};
}

int64_t answer(HBA_NAME name, uint32_t tag);
int64_t number(HBA_NAME name, uint32_t id);
int64_t boardNumber(uint32_t board, uint32_t id);

// What a text getter gives: the text, "untouched", or "status N".
std::string text(HBA_NAME name, uint32_t id);
std::string boardText(uint32_t board, uint32_t id);

using Numbers = std::map<uint32_t, int64_t>;
using Texts = std::map<uint32_t, std::string>;

// Each asks about every key, and reports the ones that differ.
testing::AssertionResult hasAnswers(HBA_NAME name, const Numbers& expected);
testing::AssertionResult hasNumbers(HBA_NAME name, const Numbers& expected);
testing::AssertionResult hasTexts(HBA_NAME name, const Texts& expected);

// Reads all of a function's properties again, however young they are.
void refresh(HBA_NAME name);

} // namespace rized::test
