// The kernel's random source, and names that no other account can guess.
#include "base/random_name.h"

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <sys/random.h>
#include <vector>

namespace rized {
namespace {

// 62 letters: a byte's value modulo their count favours a few of them slightly, which costs no guesser anything.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

bool fillFromRandomSource(ByteSpan room)
{
    while (!room.empty()) {
        const ssize_t count = ::getrandom(room.data(), room.size(), 0);
        if (count > 0)
            room = room.subspan(static_cast<size_t>(count));
        else if (errno != EINTR)
            return false;
    }
    return true;
}

std::optional<std::string> unguessableLetters(size_t count)
{
    std::vector<uint8_t> bytes(count);
    if (!fillFromRandomSource(bytes))
        return std::nullopt;
    std::string letters;
    for (const uint8_t byte : bytes)
        letters.push_back(kLetters[byte % kLetters.size()]);
    return letters;
}

} // namespace rized
