// The plug-in, as the real libHBAAPI presents it.
#include "support/files.h"
#include "support/host.h"

namespace rized::test {
namespace {

// Uses the plug-in as an ordinary client of the HBA API does: load the library, count the
// adapters, turn an index into a name and the name into a handle, then query through that handle.
// The caller of openAdapter() has to close the handle, and the test checks that nothing is held
// afterwards.
HBA_HANDLE openAdapter(HBA_UINT32 index)
{
    char name[256] = {};
    EXPECT_EQ(HBA_GetAdapterName(index, name), 0U);
    return HBA_OpenAdapter(name);
}

TEST(HbaApiPlugIn, ListsTheBoardsInTheHostsOrderAndCountsHandles)
{
    sim::installHost({{"extends", "san"}, {"adapters", adapters({"orvela"})}, {"hbaApiOrder", {1, 0}}});
    ASSERT_EQ(HBA_LoadLibrary(), 0U);
    ASSERT_EQ(HBA_GetNumberOfAdapters(), 2U);

    const HBA_HANDLE handle = openAdapter(0);
    HBA_PORTATTRIBUTES port{};
    EXPECT_EQ(HBA_GetAdapterPortAttributes(handle, 0, &port), 0U);
    // The host's order {1, 0} puts board 1 at index 0.
    EXPECT_EQ(toName(port.PortWWN), portName(1));
    EXPECT_EQ(port.NumberofDiscoveredPorts, 4U) << "the fabric's three ports and the other board";

    Bytes capacity(8);
    Bytes sense(18);
    const HBA_WWN array = toWwn(nameFrom("502a4c0000000a01"));
    EXPECT_EQ(HBA_SendReadCapacity(handle, array, 0, capacity.data(), 8, sense.data(), 18), 0U);
    // The last block is 0x1fffff and a block has 0x200 bytes, so the disk holds 0x200000 times 512
    // bytes, 1 GiB.
    EXPECT_EQ(capacity, hex("001fffff 00000200"));

    EXPECT_FALSE(nothingIsHeld());
    HBA_CloseAdapter(handle);
    EXPECT_TRUE(nothingIsHeld());
}

} // namespace
} // namespace rized::test
