// A mailbox as the adapter's firmware sees it. A new command is a function declared in commands.h and a row of the
// table in mailbox_calls.cpp.
#pragma once

#include "core/state.h"
#include "platform/mailbox_codes.h"

namespace sim {

// The numbers of the protocol.
using namespace rized;

// Bits `high` to `low` of a word.
constexpr uint32_t bitsOf(uint32_t word, unsigned high, unsigned low)
{
    return word >> low & 0xFFFFFFFFU >> (31 - (high - low));
}

struct Mailbox {
    static constexpr size_t kDataWord = 5; // where the data of most commands begin

    uint32_t board;
    std::span<uint32_t> words;    // the caller's block
    std::span<uint8_t> extension; // empty unless the block came with an extension buffer
    bool isJxi4Block = false;

    uint32_t bits(size_t word, unsigned high, unsigned low) const { return bitsOf(words[word], high, low); }
    bool bit(size_t word, unsigned number) const { return bits(word, number, number) != 0; }
    uint32_t command() const { return bits(0, 15, 8); }

    // The host's memory from this word to the end of the block, for byte strings.
    std::span<uint8_t> bytesFrom(size_t word) const
    {
        return {reinterpret_cast<uint8_t*>(words.subspan(word).data()), words.subspan(word).size_bytes()};
    }
};

// Carries a command out and returns its mailbox status. It runs under the state lock.
using MailboxHandler = uint16_t (*)(const Mailbox&);

} // namespace sim
