// The handles of the transport's connection table.
#include "remote/oob/connection_table.h"

#include <gmock/gmock.h>
#include <rized/status.h>
#include <set>

namespace rized::test {
namespace {

// A connection of the table alone, without a socket.
class Entry {
public:
    Entry(uint32_t handle, size_t /*slot*/) : handle_{handle} {}

    uint32_t handle() const { return handle_; }
    void updateWatches() {}
    void end(RM_STATUS /*status*/) {}

private:
    uint32_t handle_;
};

using Table = oob::ConnectionTable<Entry, 4>;

RM_STATUS lookUp(Table& table, uint32_t handle)
{
    return table.withHandle(handle, [](Table::Entry&) { return RM_STATUS_OK; });
}

uint32_t add(Table& table)
{
    uint32_t handle = 0;
    EXPECT_EQ(table.add(handle), RM_STATUS_OK);
    return handle;
}

void remove(Table& table, uint32_t handle)
{
    EXPECT_EQ(table.withHandle(handle,
                               [](Table::Entry& entry) {
                                   entry.reset();
                                   return RM_STATUS_OK;
                               }),
              RM_STATUS_OK);
}

// One slot taken again and again, well past the 65,536 connections after which a 16-bit generation comes round.
TEST(ConnectionTable, NeverNamesALaterConnectionByAStaleHandle)
{
    Table table;
    table.open();
    const uint32_t kept = add(table);
    const uint32_t first = add(table);
    remove(table, first);
    std::set<uint32_t> given{kept, first};
    for (int connection = 0; connection < 200'000; ++connection) {
        const uint32_t handle = add(table);
        ASSERT_TRUE(given.insert(handle).second) << "after " << connection << " connections";
        ASSERT_EQ(lookUp(table, first), RM_STATUS_OOB_BAD_HANDLE) << "after " << connection << " connections";
        remove(table, handle);
    }
    EXPECT_EQ(lookUp(table, kept), RM_STATUS_OK);
    EXPECT_EQ(given.count(0), 0U);
}

// The counter comes round after its last value, past 0, while the slot of the earlier connections is taken again and
// again: their handles stay stale, and the one held meanwhile goes on.
TEST(ConnectionTable, AnswersAStaleHandleAsStaleWhereTheCounterComesRound)
{
    oob::HandleBook book{0xFFFFFFFE};
    Table table{book};
    table.open();
    const uint32_t kept = add(table);
    std::vector<uint32_t> handles;
    for (int connection = 0; connection < 3; ++connection) {
        handles.push_back(add(table));
        remove(table, handles.back());
    }
    EXPECT_EQ(kept, 0xFFFFFFFE);
    EXPECT_THAT(handles, testing::ElementsAre(0xFFFFFFFF, 1, 2)) << "0 is never a handle";
    const uint32_t current = add(table);
    for (const uint32_t stale : handles)
        EXPECT_EQ(lookUp(table, stale), RM_STATUS_OOB_BAD_HANDLE);
    EXPECT_EQ(lookUp(table, current), RM_STATUS_OK);
    EXPECT_EQ(lookUp(table, kept), RM_STATUS_OK);
}

// A handle names a connection only in the table that gave it, though the tables of a process count together.
TEST(ConnectionTable, RefusesAHandleThatItDidNotGive)
{
    oob::HandleBook book;
    Table table{book};
    Table other{book};
    table.open();
    other.open();
    std::set<uint32_t> given;
    for (int slot = 0; slot < 4; ++slot) {
        given.insert(add(table));
        given.insert(add(other));
    }
    EXPECT_EQ(given.size(), 8U);
    uint32_t handle = 0;
    EXPECT_EQ(table.add(handle), RM_STATUS_OOB_TABLE_FULL);
    for (const uint32_t mine : given)
        EXPECT_EQ(lookUp(table, mine), mine % 2 == 1 ? RM_STATUS_OK : RM_STATUS_OOB_BAD_HANDLE) << mine;
    for (const uint32_t never : {0U, 9U, 0xFFFFFFFFU})
        EXPECT_EQ(lookUp(table, never), RM_STATUS_OOB_BAD_HANDLE);
}

} // namespace
} // namespace rized::test
