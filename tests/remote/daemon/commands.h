// What the test daemon does with a management command.
#pragma once

#include "core/state.h"

// Takes a frame as it came off the wire, and returns the answer as it goes onto it.
sim::Bytes answerCommand(sim::Bytes frame);
