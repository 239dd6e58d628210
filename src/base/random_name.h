// The kernel's random source, the one of the library, and names drawn from it that no other account can guess or take
// beforehand, for what root makes in a directory that others may write.
#pragma once

#include "base/bytes.h"

#include <cstddef>
#include <optional>
#include <string>

namespace rized {

// As mkstemp(3) makes them: so many letters that an account can neither guess the next name nor hold enough of them to
// matter.
inline constexpr size_t kUnguessableLetters = 12;

// Fills the room from the kernel's random source, waiting for it where it is not yet seeded; false, with errno, where
// it cannot.
[[nodiscard]] bool fillFromRandomSource(ByteSpan room);

// Letters and digits drawn from the kernel's random source, or nothing (with errno) where it cannot give them.
std::optional<std::string> unguessableLetters(size_t count = kUnguessableLetters);

} // namespace rized
