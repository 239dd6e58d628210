// Taking a block apart by its record headers, and reading numbers and texts out of the records.
#include "queries/blocks.h"

#include "core/encoding.h"

#include <semaphore.h>

namespace rized::test {

// Turns a raw attribute buffer into a Block of two parallel lists, where codes[i] belongs to
// values[i]. readBlock runs a query into a guarded buffer and hands a successful answer to
// parseBlock; the lookups then search the result by code and throw on a missing or ill-sized
// record, so that no test compares wrong data. The other helpers join code lists, name the
// journal's calls and take a semaphore of the host.
bool Block::has(int code) const
{
    return std::ranges::count(codes, code) != 0;
}

Bytes Block::bytes(int code) const
{
    if (!has(code))
        throw std::runtime_error{"no record " + std::to_string(code)};
    return values[static_cast<size_t>(std::ranges::find(codes, code) - codes.begin())];
}

uint64_t Block::number(int code) const
{
    const Bytes value = bytes(code);
    if (value.size() != 4 && value.size() != 8)
        throw std::runtime_error{"no number in record " + std::to_string(code)};
    return kHostIsBigEndian ? sim::getBig(value, 0, value.size()) : sim::getLittle(value, 0, value.size());
}

std::string Block::text(int code) const
{
    const Bytes value = bytes(code);
    std::string text(value.begin(), std::ranges::find(value, 0));
    // A text fills its length rounded down to a multiple of 4, plus 4: "abc" takes 4 bytes and
    // "abcd" takes 8. Without any zero, text is as long as value, which never fits the formula, so
    // that throws too.
    if (value.size() != text.size() / 4 * 4 + 4)
        throw std::runtime_error{"no text in record " + std::to_string(code)};
    return text;
}

Block parseBlock(const uint32_t* buffer, uint32_t count, size_t total)
{
    const auto* place = reinterpret_cast<const uint8_t*>(buffer + 1);
    Block block;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t header[2];
        // Copied out because a value of odd length leaves the next header unaligned.
        std::memcpy(header, place, sizeof header);
        place += sizeof header;
        block.codes.push_back(header[0]);
        // The length in header[1] leaves out the header itself: a value of 8 bytes moves place by
        // 12.
        block.values.emplace_back(place, place + header[1]);
        place += header[1];
    }
    if (place != reinterpret_cast<const uint8_t*>(buffer) + total)
        throw std::runtime_error{"the records do not end at the block's total"};
    return block;
}

Block readBlock(const std::function<RM_STATUS(uint32_t*, uint32_t*)>& query, uint32_t room)
{
    constexpr uint32_t kUnwritten = 0xA5A5A5A5;
    // For a room of 4096 this makes 1040 words, so 64 bytes behind the room show a write past it.
    std::vector<uint32_t> buffer(room / 4 + 16, kUnwritten);
    uint32_t size = room;
    const RM_STATUS status = query(buffer.data(), &size);

    EXPECT_TRUE(allBytesAre(bytesOf(std::span{buffer}).subspan(room), 0xA5)) << "written past the room";
    if (status == RM_STATUS_OK)
        return parseBlock(buffer.data(), buffer[0], size);
    EXPECT_EQ(buffer[0], kUnwritten);
    EXPECT_EQ(size, room);
    return {.status = status};
}

Block readBlock(RM_STATUS (*query)(HBA_NAME, uint32_t*, uint32_t*), HBA_NAME port, uint32_t room)
{
    return readBlock([&](uint32_t* buffer, uint32_t* size) { return query(port, buffer, size); }, room);
}

Codes joined(std::initializer_list<Codes> parts)
{
    Codes all;
    for (const Codes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<std::string> callNames()
{
    std::vector<std::string> names;
    for (const Json& call : sim::journal()) {
        const bool mailbox = call.contains("words");
        names.push_back(mailbox ? sim::format("mailbox %02x", call.value("command", 0U)) : call.value("call", ""));
    }
    return names;
}

void takeFirstPortSemaphore()
{
    sem_t* const semaphore = ::sem_open("/TvnHbaSem_000", 0);
    ASSERT_NE(semaphore, SEM_FAILED);
    // Closing does not post, so the semaphore stays taken after the return.
    ASSERT_EQ(::sem_wait(semaphore), 0);
    ::sem_close(semaphore);
}

} // namespace rized::test
