// A block, an empty entry, a structure, memory past the board's end and an indirect entry, so that a dump meets each.
#include "model/dump_table.h"

#include "model/adapter_memory.h"

namespace sim {
namespace {

constexpr uint32_t kBlock = 0x31000;
constexpr uint32_t kStructure = 0x31100;
constexpr uint32_t kPointer = 0x31200;
constexpr uint32_t kPointedAt = 0x31300;
constexpr uint32_t kEnd = 0x31400;

constexpr uint32_t kIndirect = 0x80000000;
constexpr uint32_t kBadAddress = 0x3E0000;

} // namespace

void installDumpTable(uint32_t board)
{
    Words content;
    for (uint32_t address = kBlock; address < kEnd; address += sizeof(uint32_t))
        content.push_back(address);
    writeWords(board, kBlock, content);
    writeWords(board, kPointer, {kPointedAt});

    writeWords(board, kDumpTableAddress,
               {
                   0x05000064, kBlock,               // 100 bytes
                   0x01000000,                       // nothing
                   0x26100003, kStructure,           // 3 elements of 16 bytes
                   0x07000010, kBadAddress,          // memory that this board does not have
                   0x08000020, kIndirect | kPointer, // 32 bytes
                   0x02000000,                       // the end
               });
    writeWords(board, kDumpTablePointer, {kDumpTableAddress});
}

} // namespace sim
