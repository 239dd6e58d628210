// The maintenance command.
#include "model/adapter_memory.h"
#include "model/regions.h"
#include "support/files.h"
#include "support/host.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

std::string dump(uint32_t command, uint32_t type, uint32_t where, uint32_t words, RM_STATUS expected = 0)
{
    return outputOf([&] { EXPECT_EQ(LRM_SecretCommand(portName(0), command, type, where, words), expected); });
}

TEST(MaintenanceDump, PrintsMemoryRegionsAndTheTransceiver)
{
    startOn(adapters({"orvela"}));
    sim::writeWords(0, 0x5000, {0x11223344, 0x55667788});
    EXPECT_EQ(dump(1, 1, 0x5000, 2), "\n\nDump:\nWord Dump\n0000: 11223344 55667788");
    EXPECT_THAT(dump(1, 1, 0x5000, 0x40000001), EndsWith("\n00e0: 00000000 00000000 00000000"));

    sim::setRegion(0, 8, hex("534f4942"));
    EXPECT_THAT(dump(1, 2, 8, 15), AllOf(StartsWith("\n\nDump:\nWord Dump"), EndsWith(" SOIB")));
    EXPECT_THAT(dump(1, 2, 0, 5), AllOf(StartsWith("\n\nDump:\n\nDUMP Type 2:"), HasSubstr("\n\nREAD_NV_PARMS:")));
    EXPECT_THAT(dump(1, 3, 0, 0),
                HasSubstr("\n Wavelength:    850 nm\n Temperature:    35.50 C\n Vcc:             3.30 V"));

    sim::setRegion(0, 7, Bytes(1024, 'x'));
    EXPECT_THAT(dump(2, 0, 0, 0), AllOf(HasSubstr("\n\nRegion 5\n\nRegion 6\n\nRegion 7\nWord Dump"),
                                        HasSubstr("\n03e0:"), Not(HasSubstr("\n03f0:")), HasSubstr("\n\nRegion 32\n")));
}

TEST(MaintenanceDump, AFailurePrintsNothing)
{
    startOn(adapters({"orvela"}));
    EXPECT_EQ(dump(3, 1, 0, 1, 21), "");
    EXPECT_EQ(dump(1, 4, 0, 1, 2), "");
    EXPECT_EQ(dump(1, 2, 5, 1, 1), "");
    sim::failCalls({"", {{"command", 0x17}}}, {.reply = {{"mailboxStatus", 0xFFFD}}});
    EXPECT_EQ(dump(1, 1, 0, 1, 217), "");
    for (const uint32_t type : {1, 2, 3})
        EXPECT_EQ(outputOf([&] { EXPECT_EQ(LRM_SecretCommand(kUnknownPort, 1, type, 0, 1), 1U); }), "");
}

} // namespace
} // namespace rized::test
