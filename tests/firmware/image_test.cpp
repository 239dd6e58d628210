// The checks that need no adapter: checksums, the family table, and files that are damaged anywhere.
#include "firmware/fixture.h"

#include "firmware/check/classify.h"
#include "firmware/image/checksum.h"
#include "platform/device_ids.h"

namespace rized::test {
namespace {

TEST(Checksum, NoticesEveryWordOfEveryLength)
{
    for (const size_t words : {0U, 1U, 30U, 31U, 32U, 63U, 64U, 100U}) {
        const Bytes file = join({{1, 2, 3}, withChecksum(pattern(4 * words))});
        const size_t length = file.size() - 3;
        EXPECT_EQ(ValidateFileChecksum(file, 3, length), 0U) << words;
        EXPECT_EQ(ValidateFileChecksum(file, 3, length + 4), 0xFFF90000U);
        for (size_t offset = 3; offset < file.size(); offset += 3)
            EXPECT_NE(ValidateFileChecksum(flipped(file, offset), 3, length), 0U) << words << " " << offset;
    }
    EXPECT_EQ(ValidateFileChecksum({}, 0, 0), 0x55555555U);
    EXPECT_EQ(ValidateChecksum(std::array{0x55555554U}), 2U);
}

TEST(Checksum, OnlyTheExtensionAifMeansThereIsNone)
{
    for (const char* name : {"fw.aif", "fw.AIF", "./fw.aif", "fw.1.aif", "/a.b/fw.aif"})
        EXPECT_EQ(GetFileChecksumType(name), ChecksumKind::None) << name;
    for (const char* name : {"fw.Aif", "fw.aif.bak", "aif", "/a.aif/fw"})
        EXPECT_EQ(GetFileChecksumType(name), ChecksumKind::Words) << name;
}

bool verifies(const ImageTarget& target, const std::string& name, const Bytes& file)
{
    Sra sra;
    return classifyImage(target, name, file, sra) == 0 && isAccepted(target.family, sra);
}

TEST(Families, WhereDownloadAndVerificationDiffer)
{
    constexpr RM_STATUS kForeign = 0xFFF70001;
    const struct {
        ImageTarget target;
        uint32_t program;
        RM_STATUS download;
        bool verified;
    } cases[] = {
        {{0x1234}, 0x02990000, 0, false},          {{UNLISTED}, 0x02990000, 0, false},
        {{JORUNDE_D}, 0x02B00000, 0, true},        {{JORUNDE_D}, 0x07310000, 0, false},
        {{JORUNDE_L}, 0x02990000, 0, false},       {{JORUNDE_H}, 0x072A0000, 0, true},
        {{JORUNDE_I}, 0x072A0000, kForeign, true}, {{JORUNDE_H}, 0x02213800, 0xFFF70002, true},
        {{JORUNDE_H}, 0x02214000, 0, true},        {{JORUNDE_H}, 0x03213800, 0, true},
        {{JORUNDE_I}, 0x02213800, 0, true},        {{KELVASH_C}, 0x03610000, 0, true},
        {{KELVASH_C}, 0x0B990000, 0, false},       {{VOSK_E}, 0x03840000, 0, true},
        {{VOSK_E}, 0x03810000, kForeign, false},   {{LIRROW_E}, 0x0BCD0000, kForeign, false},
        {{LIRROW_E, true}, 0x0BCD0000, 0, false},  {{ORVELA_D, true}, 0x0B7C0000, kForeign, false},
        {{HALVANE_A}, 0x07990000, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(checkProgram(c.target, {c.program, 0}), c.download);
        EXPECT_EQ(verifies(c.target, "x.prg", prg({c.program})), c.verified);
    }
}

TEST(Families, WhichKernelsTheyTake)
{
    const std::tuple<ImageTarget, uint8_t, bool> cases[] = {
        {{KELVASH_C}, 0x6A, true}, {{KELVASH_A}, 0x60, false}, {{VOSK_E}, 0x80, true},
        {{LIRROW_F}, 0xCA, true},  {{LIRROW_F}, 0xC0, true},   {{LIRROW_F, true}, 0xCA, false},
        {{LIRROW_C}, 0xC0, true},  {{LIRROW_C}, 0xCA, false},  {{LIRROW_C}, 0xE0, false},
        {{MAVREL_F}, 0xE0, true},  {{JORUNDE_I}, 0x20, true},  {{JORUNDE_F}, 0x00, false},
        {{UNLISTED}, 0xA0, false}, {{HALVANE_A}, 0xA1, false}, {{HALVANE_A, false, "TFF:A1"}, 0xA1, true},
    };
    for (const auto& [target, familyByte, taken] : cases)
        EXPECT_EQ(verifies(target, "x.awc", aif({Kind::Awc, 0, 0, awcData(familyByte)})), taken) << target.family;
}

// The sanitizers watch this one too.
TEST(DamagedFiles, NoCutAndNoWildWordGetsAnAllFileAccepted)
{
    const Bytes file = allFile({{Kind::Awc, 1, 0, awcData(0x78, 800)},
                                {Kind::Dwc, 0x07732110, 0, dwcData({{0x02782110}, {0x03796000}})},
                                {Kind::Bwc, 0x03796000, 0, bootRom(0x8330)}});
    ASSERT_TRUE(verifies({ORVELA_C}, "x.all", file));

    for (size_t offset = 0; offset < file.size(); offset += 4) {
        std::vector<Bytes> damaged{cutBy(file, offset + 1)};
        for (const uint32_t wild : {0x2FU, 0x7FFFFFFFU, 0xFFFFFF7CU})
            damaged.push_back(withWord(file, offset, wild));
        for (const Bytes& bytes : damaged) {
            EXPECT_FALSE(verifies({ORVELA_C}, "x.all", bytes)) << offset;
            EXPECT_FALSE(verifies({DRAVIK, false, "TFF:78"}, "x.dwc", bytes)) << offset;
        }
    }
}

} // namespace
} // namespace rized::test
