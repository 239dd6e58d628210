// Verification of files against ports.
#include "firmware/fixture.h"

#include "frame/port_lock.h"
#include "support/clock.h"

namespace rized::test {
namespace {

struct Case {
    const char* name;
    Bytes file;
    RM_STATUS status;
};

void expectVerdicts(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        putFile(c.name, c.file);
        EXPECT_EQ(verify(c.name, c.file), c.status) << c.name;
        EXPECT_TRUE(flashIsUntouched()) << c.name;
    }
    EXPECT_TRUE(nothingIsHeld());
}

TEST(Verify, AnAdapterWithLoadAreas)
{
    startOn(adapters({withVpdList("orvela", "")}));
    const Bytes program = prg({0x02782110});
    const Aif awc{Kind::Awc, 1, kAwcBase, awcData(0x78)};
    const Aif bwc{Kind::Bwc, 0x03796000, kBwcBase, bootRom(0x8330)};
    const Bytes all = allFile({awc, {Kind::Dwc, 0x07732110, kDwcBase, dwcData({{0x02782110}})}, bwc});
    expectVerdicts({
        {"good.prg", program, 0},
        {"foreign.prg", prg({0x02E82110}), 194},
        {"no-column.prg", prg({0x06732110}), 194},
        {"test.prg", prg({0x00782110}), 194},
        {"corrupt.prg", flipped(program, 20), 195},
        {"cut.prg", cutBy(program, program.size() - 47), 197},
        {"tiny.prg", {1, 2, 3}, 199},
        {"abc", program, 200},
        {"good.ufi", program, 194},
        {"good.ALL", all, 0},
        {"corrupt.all", flipped(all, 700), 194},
        {"cut.all", cutBy(all, 1), 194},
        {"endless.all", withWord(all, 20, 0xFFFFFF7C), 194},
        {"good.awc", aif(awc), 0},
        {"foreign.awc", aif({Kind::Awc, 1, kAwcBase, awcData(0x28)}), 194},
        {"good.bwc", aif(bwc), 0},
    });
    EXPECT_EQ(outputOf([&] { EXPECT_EQ(verify("cut.bwc", cutBy(aif(bwc), 300)), 194U); }), "End Of File");
    EXPECT_EQ(RM_VerifyFirmwareW({}, portName(0), "/elsewhere/good.prg"), 0U);
    EXPECT_EQ(RM_VerifyFirmwareA({}, portName(0), "missing.prg"), 200U);
    EXPECT_EQ(RM_VerifyFirmwareA({}, portName(0), nullptr), 4U);
}

TEST(Verify, AWholeFlashAdapter)
{
    startOn(adapters({withVpdList("jorunde", "")}));
    const auto area = [](uint32_t base, const Bytes& data) { return aif({Kind::Dwc, 0, base, data}); };
    const Bytes kernel = aif({Kind::Awc, 0, 0, awcData(0x4A)});
    expectVerdicts({
        {"good.awc", kernel, 0},
        {"cut.awc", cutBy(kernel, 1), 197},
        {"wraps.awc", withWord(kernel, 24, 0xFFFFFFFC), 197},
        {"header-cut.awc", cutBy(kernel, 1100), 199},
        {"foreign.awc", aif({Kind::Awc, 0, 0, awcData(0x20)}), 194},
        {"good.dwc", area(0x20000, prg({0x02422110})), 0},
        {"foreign.dwc", area(0x20000, prg({0x02212110})), 194},
        {"only-boot.dwc", area(0x20000, prg({0x03412110})), 194},
        {"length-0.dwc", area(0x20000, withWord(prg({0x02422110}), 0, 0)), 199},
        {"kelvash.dwc", area(0x40000, prg({0x02422110})), 194},
        {"base.dwc", area(0x10000, prg({0x02422110})), 198},
    });
}

TEST(Verify, TheVpdListDecidesWhereThereIsOne)
{
    startOn(adapters({withVpdList("orvela", "TFF:28T2:E8T7:73")}));
    expectVerdicts({
        {"listed.prg", prg({0x02E82110}), 0},
        {"unlisted.prg", prg({0x02782110}), 0xFFF70001},
        {"listed.awc", aif({Kind::Awc, 1, 0, awcData(0x28)}), 0},
        {"unlisted.awc", aif({Kind::Awc, 1, 0, awcData(0x78)}), 0},
        {"unlisted-program.dwc", aif({Kind::Dwc, 0x07732110, 0, dwcData({{0x02782110}})}), 194},
    });
}

TEST(Verify, OnPSeriesTheFamilyHasASayExceptOnBootAreas)
{
    startOn(adapters({asPSeries(withVpdList("mavrel", "T7:E1"))}));
    const auto dwc = [](uint32_t id) { return aif({Kind::Dwc, 0x07E12110, 0, dwcData({{id}})}); };
    expectVerdicts({
        {"unlisted.prg", prg({0x02E82110}), 0},
        {"unlisted.dwc", dwc(0x02E82110), 0},
        {"foreign.dwc", dwc(0x02782110), 194},
        {"unchecked-jxi1.dwc", dwc(0x06002110), 0},
        {"unlisted.bwc", aif({Kind::Bwc, 0x03E16000, 0, pattern(128)}), 194},
        {"type-e0.awc", aif({Kind::Awc, 1, 0, awcData(0xE0)}), 0},
        {"plain.awc", aif({Kind::Awc, 1, 0, awcData(0xEA)}), 194},
    });
}

TEST(Verify, UfiOfGeneration2)
{
    startOn(adapters({{{"kind", "istrelmoor"}, {"pci", {{"device", "0x06a4"}}}}}));
    const Bytes good = ufi({"2 4.6.1", 0x7A5E, 0x06A4});
    expectVerdicts({
        {"good.ufi", good, 0},
        {"early.UFI", ufi({std::string(24, '1'), 0x7A5E, 0x06A4}), 0},
        {"good.bin", good, 194},
        {"short.ufi", cutBy(good, 1), 197},
        {"header-cut.ufi", cutBy(good, 4001), 197},
        {"long.ufi", join({good, {0}}), 196},
        {"later.ufi", ufi({"3", 0x7A5E, 0x06A4}), 194},
        {"no-build.ufi", ufi({"", 0x7A5E, 0x06A4}), 194},
        {"vendor.ufi", ufi({"2", 0x1014, 0x06A4}), 194},
        {"no-directory.ufi", ufi({"2", 0x7A5E, 1}), 200},
        {"listed.ufi", ufi({"2", 0x7A5E, 1, 0, 0x06A0}), 0},
        {"unlisted.ufi", ufi({"2", 0x7A5E, 1, 0, 0x06B0}), 194},
        {"unaligned-directory.ufi", ufi({"2", 0x7A5E, 1, 0, 0x06A0, 272}), 200},
        {"cut-directory.ufi", ufi({"2", 0x7A5E, 1, 0, 0x06A0, 3072}), 1},
    });
    putInRepository("only-there.ufi", good);
    EXPECT_EQ(RM_VerifyFirmwareA({}, portName(0), "only-there.ufi"), 199U);
}

TEST(Verify, UfiOfGeneration3)
{
    startOn(adapters({"nerith"}));
    expectVerdicts({{"a.ufi", ufi({"3"}), 0}, {"r.ufi", ufi({"3", 0, 0, 0x10}), 0}, {"b.ufi", ufi({"4"}), 194}});
}

TEST(Verify, UfiOfGeneration4WithTheRevisionR)
{
    startOn(adapters({{{"kind", "osvanda"}, {"pci", {{"revision", 16}}}}}));
    expectVerdicts({
        {"r.ufi", ufi({"4", 0, 0, 0x10}), 0},
        {"plain.ufi", ufi({"4"}), 194},
        {"earlier.ufi", ufi({"3", 0, 0, 0x10}), 194},
    });
}

TEST(Verify, GrpOnBrisko)
{
    startOn(adapters({"brisko"}));
    expectVerdicts({{"good.grp", grp(), 0}, {"bad.grp", flipped(grp(), 4), 194}, {"cut.grp", grp(139), 194}});
}

TEST(Verify, GivesUpOnAPortThatStaysBusy)
{
    startOn(adapters({"nerith"}));
    shortenBlockingWaits();
    const PortLock held{portName(0)};
    const auto before = sleptSoFar();
    EXPECT_EQ(verify("a.ufi", ufi({"3"})), 64U);
    EXPECT_EQ(sleptSoFar() - before, 59s) << "a second between the 60 attempts, none after the last";
}

} // namespace
} // namespace rized::test
