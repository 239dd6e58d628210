// Running other programs. There is no shell in between, so no argument can become a command.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rized {

enum class Output {
    Inherit,
    Discard,
    Capture, // standard output only
};

struct ProgramResult {
    int exitStatus = 0; // as a shell reports it: 128 and the number for a signal
    std::string output;
};

// Runs arguments[0], found through PATH unless it holds a '/', and waits for it. Nothing when it could not be started.
std::optional<ProgramResult> runProgram(const std::vector<std::string>& arguments, Output output = Output::Inherit,
                                        Output errors = Output::Inherit);

} // namespace rized
