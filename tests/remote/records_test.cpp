// The byte-order converters and the packed parameter streams.
#include "remote/ct/commands.h"
#include "support/files.h"
#include "wire.h"

#include <rized/remote_records.h>

#include <cstring>
#include <gmock/gmock.h>

namespace rized::test {
namespace {

std::string otherOrder(uint32_t value, size_t width)
{
    std::string digits;
    const std::string own = hostOrder(value, width);
    for (size_t at = own.size(); at > 0; at -= 2)
        digits += own.substr(at - 2, 2);
    return digits;
}

struct Attribute {
    uint16_t id;
    const char* value;
    const char* swappedValue;
};

void expectSwap(const std::vector<Attribute>& attributes, const std::function<void(void*, uint16_t)>& swap)
{
    std::string own = hostOrder(static_cast<uint32_t>(attributes.size()));
    std::string other = otherOrder(static_cast<uint32_t>(attributes.size()), 4);
    for (const Attribute& attribute : attributes) {
        const auto length = static_cast<uint32_t>(std::strlen(attribute.value) / 2);
        own += hostOrder(attribute.id, 2) + hostOrder(length, 2) + attribute.value;
        other += otherOrder(attribute.id, 2) + otherOrder(length, 2) + attribute.swappedValue;
    }
    Bytes block = hex(own);
    swap(block.data(), 0);
    EXPECT_EQ(block, hex(other));
    swap(block.data(), 1);
    EXPECT_EQ(block, hex(own));
}

// The stream lies at an odd address, and the bytes after it must stay untouched.
template <typename Record>
void expectStream(const Record& record, const std::string& digits, auto pack, auto unpack)
{
    const Bytes expected = hex("ee" + digits + "eeee");
    Bytes stream(expected.size(), 0xEE);
    pack(record, &stream[1]);
    EXPECT_EQ(stream, expected);

    Record back;
    std::memset(&back, 0, sizeof back);
    unpack(&expected[1], back);
    std::ranges::fill(stream, 0xEE);
    pack(back, &stream[1]);
    EXPECT_EQ(stream, expected);
}

#define EXPECT_STREAM(Name, record, digits)                                                                            \
    expectStream(                                                                                                      \
        record, digits, [](const auto& from, void* to) { Pack##Name(&from, to); },                                     \
        [](const void* from, auto& to) { Unpack##Name(from, &to); })

TEST(CommandTables, HaveTheSizesThatPeersHave)
{
    int ownCounts = 0, active = 0, keptInGs4 = 0, callersTimeout = 0;
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        ownCounts += ct::getSwapCounts(code) != ct::SwapCounts{1, 1};
        active += ct::isActiveGsCommand(code);
        keptInGs4 += ct::keepsSecurePreamble(code) && ct::isActiveGsCommand(code);
        callersTimeout += ct::takesCallersTimeout(code);
    }
    EXPECT_EQ(ownCounts, 157);
    EXPECT_EQ(active, 85);
    EXPECT_EQ(keptInGs4, 8);
    EXPECT_EQ(callersTimeout, 13);
}

TEST(AttributeBlocks, SwapTheNumbersThatPeersKnow)
{
    expectSwap({{0x201, "6162636400", "6162636400"},
                {0x22F, "01020304", "04030201"},
                {0x250, "01020304", "01020304"}, // a number that the peers' list lacks
                {0x226, "0102030405060708", "0807060504030201"},
                {0x4FF, "0102030405060708", "0807060504030201"},
                {0x401, "0102", "0102"}},
               [](void* block, uint16_t direction) { swapAttrBlock(block, 0, direction); });

    const auto ofKind = [](uint32_t kind) {
        return [=](void* block, uint16_t direction) { swapAttrBlock2(block, 0, direction, kind); };
    };
    expectSwap({{0x1003, "01020304", "04030201"}, {0x1007, "01020304", "01020304"}}, ofKind(0x200));
    expectSwap({{0x1003, "01020304", "01020304"}, {0x1007, "01020304", "04030201"}}, ofKind(0x300));
    expectSwap({{0x1003, "0102030405060708", "0807060504030201"}}, ofKind(0x400));
    expectSwap({{0x1004, "01020304", "01020304"}}, ofKind(0x500));
}

TEST(TargetMapping, IsConvertedInWholeEntriesOnly)
{
    const std::string names = "a1a2a3a4a5a6a7a8 b1b2b3b4b5b6b7b8";
    const Bytes named = frameOf(304, {{0, "736462 00 ff"},
                                      {256, "00000001 00000002 00000003 ffffffff 00010200" + names},
                                      {292, "ffffffff 0000000500000006"}});
    const Bytes received = named + Bytes(304, 'x');
    Bytes entries(608);
    EXPECT_EQ(outputOf([&] { EXPECT_EQ(SwapRcvdGftmData(entries.data(), received.data(), 600), 0U); }),
              "\nSwapGftmData: Bad Buffer Length. Aborting");
    EXPECT_EQ(entries, Bytes(608));

    ASSERT_EQ(SwapRcvdGftmData(entries.data(), received.data(), 608), 1U);
    EXPECT_EQ(slice(entries, 0, 296), frameOf(296, {{0, "736462"},
                                                    {256, hostOrder(1) + hostOrder(2) + hostOrder(3)},
                                                    {272, hostOrder(0x10200) + names}}));
    uint64_t lun = 0;
    std::memcpy(&lun, &entries[296], sizeof lun);
    EXPECT_EQ(lun, 0x500000006U);
    EXPECT_EQ(slice(entries, 304, 256), Bytes(255, 'x') + Bytes(1));
}

TEST(PackedStreams, HaveTheFieldOrderThatPeersRead)
{
    const std::string up = "0102030405060708";
    const std::string down = "0807060504030201";
    EXPECT_STREAM(AddlCeeParams, (RM_ADDL_CEE_PARAMS{1, 2, 3}), hostOrder(1) + hostOrder(2) + hostOrder(3));

    const RM_ETS_PG groups{3, {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}};
    EXPECT_STREAM(EtsPg, groups, hostOrder(3) + up + down);
    Bytes room(20);
    EXPECT_EQ(PackEtsPg(&groups, room.data()), room.data() + 20);
    EXPECT_STREAM(EtsGetPgInfo, (RM_ETS_PG_INFO{{1, 2}, {groups, {4}}, {9}, {10}, {11}}),
                  hostOrder(1) + hostOrder(2) + hostOrder(3) + hostOrder(3) + up + down + hostOrder(4) + hostOrder(4) +
                      std::string(32, '0') + "0900000000000000 0a00000000000000 0b00000000000000");

    EXPECT_STREAM(FCoEFIPParams, (RM_GORVIK_FIP_PARAMS{1, 2, {.mode0 = {7, 8}}}),
                  hostOrder(1) + "02" + hostOrder(7) + hostOrder(8, 2));
    EXPECT_STREAM(
        FCoEFIPParams,
        (RM_GORVIK_FIP_PARAMS{1, 1, {.mode1 = {{1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}, 9, 10, 11, 12}}}),
        hostOrder(1) + "01" + down + up + "090a" + hostOrder(11, 2) + hostOrder(12, 2));

    struct TwoForwarders {
        RM_GORVIK_FCF_LIST list;
        RM_GORVIK_FCF_ENTRY second;
    };
    const RM_GORVIK_FCF_ENTRY entry{{1, 2, 3, 4, 5, 6},       7,       {1, 2, 3, 4, 5, 6, 7, 8},
                                    {8, 7, 6, 5, 4, 3, 2, 1}, {9, 10}, {11, 12, 13, 14}};
    const std::string packed = "010203040506" + hostOrder(7, 2) + up + down + hostOrder(9) + hostOrder(10) +
                               hostOrder(11, 2) + hostOrder(12, 2) + hostOrder(14) + hostOrder(13, 2);
    expectStream(
        TwoForwarders{{2, 5, {entry}}, entry}, hostOrder(2) + hostOrder(5) + packed + packed,
        [](const TwoForwarders& from, void* to) { PackFcfList(&from.list, to); },
        [](const void* from, TwoForwarders& to) { UnpackFcfList(from, &to.list); });
}

} // namespace
} // namespace rized::test
