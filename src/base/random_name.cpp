// Names that no other account can guess.
#include "base/random_name.h"

#include <cstdint>
#include <string_view>
#include <sys/random.h>
#include <vector>

namespace rized {
namespace {

// 62 letters: a byte's value modulo their count favours a few of them slightly, which costs no guesser anything.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

std::optional<std::string> unguessableLetters(size_t count)
{
    std::vector<uint8_t> bytes(count);
    if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        return std::nullopt;
    std::string letters;
    for (const uint8_t byte : bytes)
        letters.push_back(kLetters[byte % kLetters.size()]);
    return letters;
}

} // namespace rized
