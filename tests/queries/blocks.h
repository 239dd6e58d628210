// Attribute blocks as a caller takes them apart, without the library's own reader.
#pragma once

#include "support/files.h"
#include "support/host.h"

#include <rized/attributes.h>
#include <rized/status.h>

namespace rized::test {

using Codes = std::vector<int>;

struct Block {
    RM_STATUS status = 0;
    Codes codes;
    std::vector<Bytes> values;

    bool has(int code) const;

    // Of the first record with the code. They throw when there is none, or when it is of another kind.
    Bytes bytes(int code) const;
    uint64_t number(int code) const;
    std::string text(int code) const;
};

// Throws unless the records end exactly at `total`.
Block parseBlock(const uint32_t* buffer, uint32_t count, size_t total);

// Asks with that much room, and checks that nothing is written beyond it, nor the count and size after a failure.
Block readBlock(const std::function<RM_STATUS(uint32_t*, uint32_t*)>& query, uint32_t room = 4096);
Block readBlock(RM_STATUS (*query)(HBA_NAME, uint32_t*, uint32_t*), HBA_NAME port, uint32_t room = 4096);

Codes joined(std::initializer_list<Codes> parts);

// The names of the calls in the journal; for a mailbox, "mailbox" and its command in hexadecimal.
std::vector<std::string> callNames();

// Holds the semaphore of the host's first port, as another process would.
void takeFirstPortSemaphore();

} // namespace rized::test
