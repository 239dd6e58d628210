// A fuzz target: one reader of outside bytes. Each runs in a process and a sandbox of its own.
#pragma once

#include "base/bytes.h"

#include <functional>
#include <string>
#include <vector>

namespace rized::fuzz {

using Seeds = std::vector<Bytes>;

struct Target {
    std::string name;
    // Sets the host up, once, and gives well-formed inputs to start from.
    std::function<Seeds()> prepare;
    // An input's first byte is `choice`, with which a target picks a board or a call; the others are `bytes`.
    std::function<void(uint8_t choice, const Bytes& bytes)> run;
};

// Returns true, so that it can initialise a variable.
bool addTargets(const std::vector<Target>& targets);

Bytes seed(uint8_t choice, ByteView bytes);

// The same bytes with each of the first `choices` choices.
Seeds seedsFor(uint8_t choices, ByteView bytes);

} // namespace rized::fuzz
