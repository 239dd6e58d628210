// Boot parameters: what reaches flash, what reads back, and what a failing adapter makes of them.
#include "access/boot/boot_regions.h"
#include "access/boot/transfer.h"
#include "access/boot/validation.h"
#include "frame/options.h"
#include "model/load_lists.h"
#include "model/regions.h"
#include "support/files.h"
#include "support/host.h"
#include "support/tree.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// The boards of the default host.
constexpr uint32_t kJxi3 = 0;
constexpr uint32_t kBrisko = 2;
constexpr uint32_t kConverged = 4;

Bytes stored(uint32_t board, uint32_t region)
{
    return sim::region(board, region).value_or(Bytes{});
}

// Zeros, but for these digits at these offsets.
Bytes image(size_t size, std::initializer_list<std::pair<size_t, const char*>> pieces)
{
    Bytes bytes(size);
    for (const auto& [offset, digits] : pieces)
        copyBytes(std::span{bytes}.subspan(offset), hex(digits));
    return bytes;
}

template <typename Params>
Bytes memoryOf(const Params& params)
{
    return {bytesOf(params).begin(), bytesOf(params).end()};
}

template <typename Params>
Params read(RM_STATUS (*get)(HBA_NAME, Params*), uint32_t board)
{
    Params params{};
    EXPECT_EQ(get(portName(board), &params), 0U);
    return params;
}

// Each of these starts from what the port has, as a caller would.
BootParamsX86 sampleX86(BootParamsX86 params = {})
{
    params.regionPresent = params.enable.value = params.flagA.value = params.flagC.value = params.flagG.value = 1;
    params.linkSpeed.value = 16;
    params.topology.value = 2;
    params.optionB.value = 1;
    params.hardAlpa.value = 0xE8;
    params.optionE.value = 3;
    params.devices[0] = {{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28}, 0x0A0B0C, 5};
    params.devices[1] = {{0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38}, 0x010203, 7};
    params.devices[7] = {{}, 0x0D0E0F, 9};
    return params;
}

BootParamsEFI sampleEfi(BootParamsEFI params = {})
{
    params.regionPresent = params.enable.value = params.flagI.value = 1;
    params.linkSpeed.value = 8;
    params.topology.value = 3;
    params.optionH.value = 2;
    params.hardAlpa.value = 0xE8;
    params.countJ.value = 0x123;
    params.optionK.value = 3;
    params.optionL.value = 0x7F;
    params.devices[0] = {{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28}, 0x0A0B0C, 0, 0x1234};
    params.devices[7].did = 0x0D0E0F;
    return params;
}

BootParamsOB sampleOpenBoot(BootParamsOB params = {})
{
    params.regionPresent = params.enable.value = params.topology.value = params.flagO.value = 1;
    params.linkSpeed.value = 4;
    params.hardAlpa.value = 0xE8;
    copyBytes(params.optionM, bytesOf(uint64_t{0x0102030405060708}));
    params.optionN.value = 2;
    params.optionP = 0x55;
    copyBytes(params.portName, hex("2122232425262728"));
    params.did = 0x0A0B0C;
    params.lun = 0x1234;
    return params;
}

Bytes withAlpa(Bytes nvParams, uint8_t alpa)
{
    nvParams.at(19) = alpa;
    return nvParams;
}

TEST(BootParams, X86IsStoredAsTheBiosExpectsAndReadsBack)
{
    startOn("default");
    for (const uint32_t board : {kJxi3, kBrisko}) {
        SCOPED_TRACE(board);
        const Bytes names = stored(board, 0);
        const auto initial = read(LRM_GetBootParamsX86, board);
        EXPECT_EQ(initial.regionPresent, 0U);
        EXPECT_EQ(initial.bootBiosEnabled.value, 1U);
        EXPECT_EQ(initial.linkSpeed.maximum, 8U);

        const auto params = sampleX86(initial);
        ASSERT_EQ(LRM_SetBootParamsX86(portName(board), &params), 0U);
        EXPECT_EQ(stored(board, 0), withAlpa(names, 0xE8));
        EXPECT_EQ(stored(board, 8),
                  image(60, {{0, "534f4942 000057c3 0000ade8 00000000 22232404 26272821 0a0b0c25 00000005"},
                             {36, "00001100"}}));
        EXPECT_EQ(stored(board, 9), image(88, {{0, "42545845 31323334 35363738 07010203"}, {84, "090d0e0f"}}));
        EXPECT_EQ(memoryOf(read(LRM_GetBootParamsX86, board)), memoryOf(params));
    }
    EXPECT_TRUE(nothingIsHeld());
}

TEST(BootParams, EfiIsStoredAsTheDriverExpectsAndReadsBack)
{
    startOn("default");
    for (const uint32_t board : {kJxi3, kBrisko}) {
        SCOPED_TRACE(board);
        auto params = sampleEfi(read(LRM_GetBootParamsEFI, board));
        ASSERT_EQ(LRM_SetBootParamsEFI(portName(board), &params), 0U);
        EXPECT_EQ(stored(board, 10), image(256, {{0, "42494645 21222324 25262728 00003412 00000000 030a0b0c"},
                                                 {188, "020d0e0f 00000000 00000029 03000123 00087f02"}}));
        EXPECT_EQ(memoryOf(read(LRM_GetBootParamsEFI, board)), memoryOf(params));

        params.countJ.value = 0;
        ASSERT_EQ(LRM_SetBootParamsEFI(portName(board), &params), 0U);
        EXPECT_EQ(read(LRM_GetBootParamsEFI, board).countJ.value, 256U);
    }
}

TEST(BootParams, OpenBootIsStoredAsItsCodeExpectsAndReadsBack)
{
    startOn("default");
    for (const uint32_t board : {kJxi3, kBrisko}) {
        SCOPED_TRACE(board);
        auto params = sampleOpenBoot(read(LRM_GetBootParamsOB, board));
        ASSERT_EQ(LRM_SetBootParamsOB(portName(board), &params), 0U);
        EXPECT_EQ(stored(board, 8),
                  hex("4f50454e 84010000 e80108 3412 010000 02 2122232425262728 55 0c0b0a 0102030405060708 040000"));
        EXPECT_EQ(memoryOf(read(LRM_GetBootParamsOB, board)), memoryOf(params));
        EXPECT_EQ(read(LRM_GetBootParamsX86, board).regionPresent, 0U);

        params.topology.value = 9;
        ASSERT_EQ(LRM_SetBootParamsOB(portName(board), &params), 0U);
        EXPECT_EQ(read(LRM_GetBootParamsOB, board).topology.value, RM_BOOT_NOT_APPLICABLE);
    }
}

TEST(BootParams, AConvergedFunctionHasNoLinkSettingsAndNoRegionZero)
{
    startOn("default");
    const Bytes names = stored(kConverged, 0);
    const auto params = sampleX86();
    ASSERT_EQ(LRM_SetBootParamsX86(portName(kConverged), &params), 0U);
    EXPECT_EQ(stored(kConverged, 0), names);

    const auto back = read(LRM_GetBootParamsX86, kConverged);
    EXPECT_EQ(back.devices[7].did, 0x0D0E0FU);
    EXPECT_EQ(back.bootBiosEnabled.value, 1U);
    for (const BootParamRecord& setting : {back.linkSpeed, back.topology, back.hardAlpa})
        EXPECT_EQ(setting.value, RM_BOOT_NOT_APPLICABLE);
}

TEST(BootParams, AWriteSwitchesTheBootCode)
{
    startOn("default");
    for (const uint32_t board : {kJxi3, kBrisko}) {
        for (const uint32_t enabled : {0, 1}) {
            const BootParamsOB params{.bootBiosEnabled = {enabled}};
            ASSERT_EQ(LRM_SetBootParamsOB(portName(board), &params), 0U);
            EXPECT_EQ(read(LRM_GetBootParamsOB, board).bootBiosEnabled.value, enabled);
            EXPECT_EQ(board == kBrisko ? sim::get("board/2", "/bootConfig") == 1 : sim::wakeupParameters(board)[3] != 0,
                      enabled == 1);
        }
    }
}

TEST(BootParams, AFreshRegionZeroHasThePortsNamesAndTheCallersAddress)
{
    startOn("default");
    const auto x86 = sampleX86();
    const auto efi = sampleEfi();
    for (const uint32_t board : {kJxi3, kBrisko}) {
        const Bytes expected = withAlpa(stored(board, 0), 0xE8);
        sim::wipeRegion(board, 0);
        EXPECT_EQ(outputOf([&] { EXPECT_EQ(LRM_SetBootParamsX86(portName(board), &x86), 0U); }),
                  "\n Using current wwpn.");
        EXPECT_EQ(stored(board, 0), expected);

        sim::wipeRegion(board, 0);
        outputOf([&] { EXPECT_EQ(LRM_SetBootParamsEFI(portName(board), &efi), 0U); });
        EXPECT_EQ(stored(board, 0), expected);
    }
}

TEST(BootParams, TheNamesSurviveOnAConvergedBriskoThatTheModelDoesNotKnow)
{
    sim::installHost(adapters({"brisko-converged"}));
    stopTreeDaemon();
    startLibrary();
    const Bytes expected = withAlpa(stored(0, 0), 0xE8);
    Region0 record{};
    ASSERT_EQ(BFS_BuildConfigRegion0(0, 0xE8, record), 0U);
    ASSERT_EQ(BFS_WriteConfigRegion0(0, record), 0U);
    EXPECT_EQ(stored(0, 0), expected);
}

TEST(BootParams, AMissingRegionIsRebuiltInEitherFlashLayout)
{
    startOn(adapters({"orvela", "jorunde"}));
    const auto params = sampleX86();
    for (const uint32_t board : {0, 2}) {
        for (const uint32_t region : {0, 8, 9})
            sim::loseRegion(board, region);
        outputOf([&] { EXPECT_EQ(LRM_SetBootParamsX86(portName(board), &params), 0U); });
        const auto back = read(LRM_GetBootParamsX86, board);
        EXPECT_EQ(back.hardAlpa.value, 0xE8U);
        EXPECT_EQ(back.devices[0].lun, 5U);
        EXPECT_EQ(back.devices[7].lun, 9U);
    }

    sim::loseRegion(0, 9);
    sim::writeWords(0, sim::readWord(0, sim::kFlashListHead) + 8, {0x30000});
    sim::clearJournal();
    EXPECT_EQ(LRM_SetBootParamsX86(portName(0), &params), 219U);
    EXPECT_EQ(sim::countCalls({"", {{"command", 0x01}}}), 0U) << "flash of an unknown layout is left alone";
}

TEST(BootParams, ABriskoMayLackTheDeviceAndEfiRegionsButNotRegionEight)
{
    startOn("default");
    sim::loseRegion(kBrisko, 9);
    sim::loseRegion(kBrisko, 10);
    EXPECT_EQ(read(LRM_GetBootParamsX86, kBrisko).regionPresent, 0U);
    EXPECT_EQ(read(LRM_GetBootParamsEFI, kBrisko).countJ.maximum, 4096U);

    sim::loseRegion(kBrisko, 8);
    BootParamsX86 params{};
    EXPECT_EQ(LRM_GetBootParamsX86(portName(kBrisko), &params), 216U);
    EXPECT_EQ(LRM_SetBootParamsX86(portName(kBrisko), &params), 219U);
}

TEST(BootParams, ANullRecordInitialisesAndReportsTheFirstFailedWrite)
{
    startOn("default");
    const HBA_NAME port = portName(kJxi3);
    Options.FILLBYTE = 0xA5;
    outputOf([&] {
        sim::failCalls({"", {{"command", 0x03}}}, {.times = 2});
        EXPECT_EQ(LRM_SetBootParamsX86(port, nullptr), 1U);
        EXPECT_EQ(LRM_SetBootParamsEFI(port, nullptr), 1U);
        EXPECT_EQ(stored(kJxi3, 8), image(60, {{0, "534f4942"}}));
        EXPECT_EQ(stored(kJxi3, 9), image(88, {{0, "42545845"}}));
        EXPECT_EQ(std::ranges::count(stored(kJxi3, 10), 0xA5), 252);

        sim::failCalls({"", {{"command", 0x1B}}});
        EXPECT_EQ(LRM_SetBootParamsX86(port, nullptr), 1U);
        EXPECT_EQ(LRM_SetBootParamsX86(port, nullptr), 0U);
    });

    Options.DBG_MODE = 0x1000;
    sim::clearJournal();
    EXPECT_EQ(LRM_SetBootParamsOB(portName(kConverged), nullptr), 0U);
    EXPECT_EQ(stored(kConverged, 8), image(40, {{0, "4f50454e"}}));
    std::vector<int> updates;
    for (const Json& call : sim::journal({"NQD_IssueUpdateCfgMBox"}))
        updates.push_back(call.at("type"));
    EXPECT_THAT(updates, testing::ElementsAre(4, 1, 2));
}

TEST(BootParams, ANullRecordPrintsTheRegionsInHostForm)
{
    startOn("default");
    const auto params = sampleX86();
    for (const uint32_t board : {kJxi3, kConverged})
        ASSERT_EQ(LRM_SetBootParamsX86(portName(board), &params), 0U);

    const std::string all = outputOf([] { EXPECT_EQ(LRM_GetBootParamsX86(portName(kJxi3), nullptr), 0U); });
    EXPECT_THAT(all, testing::ContainsRegex("^\n\nRegion 0 Dump:.*Region 8 Dump:.*Region 9 Dump:.*Region 4 Dump:"));
    EXPECT_THAT(all, HasSubstr("0000: 42 49 4f 53 00 00 57 c3 e8 ad"));

    const std::string converged = outputOf([] { LRM_GetBootParamsX86(portName(kConverged), nullptr); });
    EXPECT_THAT(converged, testing::AllOf(testing::StartsWith("\n\nRegion 8"), Not(HasSubstr("Region 4"))));
}

TEST(BootParams, NoFailedCommandPassesForSuccessOrLeavesTheLockHeld)
{
    startOn("default");
    const auto params = sampleX86();
    for (const uint32_t board : {kJxi3, kBrisko}) {
        for (const bool writing : {true, false}) {
            for (unsigned nth = 1;; ++nth) {
                sim::clearJournal();
                sim::failCalls({"NQD_Issue*"}, {.status = 1, .nth = nth});
                BootParamsX86 back{};
                const RM_STATUS status = writing ? LRM_SetBootParamsX86(portName(board), &params)
                                                 : LRM_GetBootParamsX86(portName(board), &back);
                sim::clearFaults();
                const bool hit = sim::countCalls({"", {{"failed", true}}}) != 0;
                EXPECT_EQ(status != 0, hit) << "board " << board << ", call " << nth;
                EXPECT_TRUE(nothingIsHeld());
                if (!hit)
                    break;
                EXPECT_EQ(back.enable.maximum, 0U) << "a failed read leaves the record alone";
            }
        }
    }
}

TEST(BootParams, AnUnknownOrIncapablePortIsRefused)
{
    startOn(adapters({"target-mode"}));
    BootParamsEFI params{};
    EXPECT_EQ(LRM_GetBootParamsEFI(kUnknownPort, &params), 1U);
    EXPECT_EQ(LRM_SetBootParamsEFI(kUnknownPort, &params), 1U);
    EXPECT_EQ(LRM_GetBootParamsEFI(portName(0), &params), 251U);
    EXPECT_EQ(LRM_SetBootParamsEFI(portName(0), &params), 251U);
    outputOf([] { EXPECT_EQ(LRM_GetBootParamsEFI(portName(0), nullptr), 0U); });
}

TEST(BootValidation, EachFieldIsHeldToItsRangeAndTheSpeedToThePorts)
{
    startOn(adapters({{{"kind", "orvela"}, {"supportedSpeeds", 0x1A}}}));
    const std::pair<void (*)(BootParamsX86&), RM_STATUS> cases[] = {
        {[](BootParamsX86&) {}, 0},
        {[](BootParamsX86& p) { p.flagG = {.value = 2, .maximum = 9}; }, 21},
        {[](BootParamsX86& p) { p.optionE.value = 3; }, 0},
        {[](BootParamsX86& p) { p.devices[7].lun = 256; }, 21},
        {[](BootParamsX86& p) { p.devices[3].did = 0x0101EF; }, 0},
        {[](BootParamsX86& p) { p.devices[3].did = 0x010103; }, 21},
        {[](BootParamsX86& p) { p.hardAlpa.value = 0x1EF; }, 21},
        {[](BootParamsX86& p) { p.linkSpeed.value = 8; }, 0},
        {[](BootParamsX86& p) { p.linkSpeed.value = 16; }, 21},
        {[](BootParamsX86& p) { p.topology.value = 4; }, 21},
        {[](BootParamsX86& p) { p.hardAlpa.value = p.topology.value = RM_BOOT_NOT_APPLICABLE; }, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        BootParamsX86 params{};
        cases[i].first(params);
        EXPECT_EQ(BFS_ValidateBootParamsX86(portName(0), params), cases[i].second) << "case " << i;
    }
    EXPECT_EQ(BFS_ValidateBootParamsEFI(portName(0), {.countJ = {4097}}), 21U);
    EXPECT_EQ(BFS_ValidateBootParamsOB(kUnknownPort, {.linkSpeed = {16}}), 0U);
    EXPECT_EQ(BFS_ValidateBootParamsOB(kUnknownPort, {.linkSpeed = {3}}), 21U);

    sim::failCalls({"HBA_GetAdapterPortAttributes"});
    EXPECT_EQ(GetSupportedLinkSpeedv2(portName(0)), kUnknownLinkSpeeds);
    EXPECT_TRUE(nothingIsHeld());
}

TEST(BootTransfer, NumbersAreSwappedButNamesAndOptionMAreNot)
{
    const auto x86 = sampleX86();
    BootParamsX86 swapped{};
    ASSERT_EQ(BFS_XfrBootParams(writableBytesOf(swapped), bytesOf(x86), BootKind::X86, true), 0U);
    EXPECT_EQ(swapped.flagG.value, 0x01000000U);
    EXPECT_EQ(swapped.devices[7].did, 0x0F0E0D00U);
    EXPECT_EQ(swapped.devices[0].portName[0], 0x21);
    EXPECT_EQ(BFS_XfrBootParams(writableBytesOf(swapped), bytesOf(x86), BootKind{4}, true), 4U);
    EXPECT_EQ(BFS_XfrBootParams(writableBytesOf(swapped), bytesOf(x86), BootKind::Efi, false), 4U);

    BootParamsEFI efi{};
    BFS_XfrBootParamsEFI(efi, sampleEfi());
    EXPECT_EQ(efi.devices[0].lun, 0x3412000000000000U);

    BootParamsOB openBoot{};
    BFS_XfrBootParamsOB(openBoot, sampleOpenBoot());
    EXPECT_EQ(openBoot.lun, 0x34120000U);
    EXPECT_THAT(openBoot.optionM, testing::ElementsAreArray(sampleOpenBoot().optionM));
}

} // namespace
} // namespace rized::test
