// Signed images, and the download key of a Dravik adapter.
#include "firmware/fixture.h"

#include "core/encoding.h"

namespace rized::test {
namespace {

const Signature kSigned{"key-0"};
constexpr uint32_t kFirmware = 0x02722110;

std::string secretOf(uint32_t row)
{
    return sim::toHex(pattern(48, row));
}

std::string keySettings(const std::string& lastId = "key-2")
{
    std::string text;
    for (uint32_t row = 0; row < 3; ++row) {
        const std::string name = "DownloadKek" + std::to_string(row);
        const std::string secret = secretOf(row);
        text += name + "Id:" + (row == 2 ? lastId : "key-" + std::to_string(row)) + "\n";
        text += name + "Word1:" + secret.substr(0, 8) + "\n" + name + "Word2:" + secret.substr(8, 8) + "\n";
        text += name + "Wrapped:" + secret.substr(16) + "\n";
    }
    return text;
}

void putKeys(const std::string& settings)
{
    putFile("/etc/tavrinRMKeys", settings);
    shell("chmod 600 /etc/tavrinRMKeys");
}

void startDravik(const std::string& vpdList = "", uint32_t logMode = 0)
{
    Json adapter = withVpdList("dravik", vpdList);
    adapter["security"] = {{"key", "key-0"},
                           {"successors",
                            {{"key-0", {{"id", "key-1"}, {"secret", secretOf(1)}}},
                             {"key-1", {{"id", "key-2"}, {"secret", secretOf(2)}}}}}};
    sim::installHost(adapters({adapter}));
    setLogMode(logMode);
    startLibrary();
    putKeys(keySettings());
}

Prg signedPrg(const Signature& signature, uint32_t id = kFirmware)
{
    return {id, 0, pattern(200), signature};
}

Aif dwc(const std::vector<Prg>& programs)
{
    return {Kind::Dwc, 0x07732110, kDwcBase, dwcData(programs)};
}

Words securityCommands()
{
    Words subCommands;
    for (const Json& call : sim::journal(mailbox(0xF9)))
        subCommands.push_back(call["words"][1].get<uint32_t>() >> 24);
    return subCommands;
}

TEST(SignedImages, TheAdapterIsMovedAlongTheChainAndZeroized)
{
    startDravik("", 0xFFFFFFFF);
    const Bytes image = prg(signedPrg({"key-2"}));

    ASSERT_EQ(download("x.prg", image), 0U);
    EXPECT_THAT(securityCommands(), ElementsAre(12, 13, 13, 12, 5));
    EXPECT_EQ(sim::get("board/0", "/security/key"), "key-2");
    EXPECT_EQ(imageInFlash(kFirmware), image);
    EXPECT_EQ(resets(), 1U);

    const std::string log = logText();
    EXPECT_THAT(log, testing::HasSubstr("[ProcessKEK] HBA UPDATED TO TARGET KEK\n"));
    for (const size_t part : {0U, 8U, 16U})
        EXPECT_THAT(log, testing::Not(testing::HasSubstr(secretOf(1).substr(part, 8))));

    EXPECT_EQ(download("x.prg", prg(signedPrg({"key-1"}))), 245U) << "there is no way back";
    EXPECT_TRUE(flashIsUntouched());
}

TEST(SignedImages, AnAdapterThatRestartsByItselfIsNotReset)
{
    startDravik();
    sim::set("board/0", "/security/restarts", true);
    EXPECT_EQ(download("x.prg", prg(signedPrg(kSigned))), 0U);
    EXPECT_THAT(securityCommands(), ElementsAre(12, 5));
    EXPECT_EQ(resets(), 0U);
}

TEST(SignedImages, AnAdapterWithoutKeyCommandsIsDownloadedNormally)
{
    startDravik();
    sim::set("board/0", "/security", nullptr);
    EXPECT_EQ(download("x.prg", prg(signedPrg({"key-2"}))), 0U);
    EXPECT_EQ(wakeupSlots()[0], kFirmware);
}

TEST(SignedImages, EveryKindOfAreaIsAcceptedWithAKnownKey)
{
    startDravik();
    const Aif awc{Kind::Awc, 1, kAwcBase, awcData(0x72, 1024, kSigned)};
    const Aif fwc{Kind::Fwc, 0x00300000, kDwcBase, fwcData(0x00301000, {"key-1"})};
    const Bytes file =
        allFile({awc, dwc({signedPrg(kSigned)}), {Kind::Bwc, 0x03796000, kBwcBase, bootRom(0x8390)}, fwc});

    EXPECT_EQ(verify("x.all", file), 0U);
    ASSERT_EQ(download("x.all", file), 0U);
    EXPECT_EQ(flash(kAwcBase, 1024), awc.data);
    EXPECT_EQ(flash(kDwcBase, fwc.data.size()), fwc.data);
    EXPECT_EQ(sim::get("board/0", "/security/key"), "key-1");
}

void expectUnsignedImagesRefused()
{
    const Signature unmarked{"key-0", 0};
    const struct {
        const char* name;
        Bytes file;
        RM_STATUS verified, downloaded;
    } cases[] = {
        {"plain.prg", prg({kFirmware}), 0xFFEB0000, 245},
        {"unmarked.prg", prg(signedPrg(unmarked)), 0xFFEB0000, 245},
        {"unknown-key.prg", prg(signedPrg({"other"})), 0xFFEB0000, 245},
        {"unterminated-key.prg", prg(signedPrg({std::string(152, 'k')})), 0xFFEB0000, 245},
        {"cut-trailer.prg", cutBy(prg(signedPrg(kSigned)), 5), 0xFFEB0000, 1},
        {"orvela-boot.prg", prg({0x03796000, 0, bootRom(0x8330)}), 0xFFF70001, 194},
        {"no-rom.prg", prg({0x03796000}), 1, 1},
        {"unmarked.awc", aif({Kind::Awc, 1, kAwcBase, awcData(0x72, 1024, unmarked)}), 245, 245},
        {"unmarked.fwc", aif({Kind::Fwc, 0x00300000, kDwcBase, fwcData(1, unmarked)}), 245, 245},
        {"one-plain.dwc", aif(dwc({signedPrg(kSigned), {0x07732110}})), 245, 245},
        {"large.dwc", aif(dwc({signedPrg(kSigned, 0x02722010)})), 194, 194},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(verify(c.name, c.file), c.verified) << c.name;
        EXPECT_EQ(download(c.name, c.file), c.downloaded) << c.name;
        EXPECT_TRUE(flashIsUntouched()) << c.name;
        EXPECT_THAT(securityCommands(), IsEmpty()) << c.name;
    }
    EXPECT_EQ(download("boot.prg", prg({0x03796000, 0, bootRom(0x8390)})), 0U) << "boot code needs no signature";
}

TEST(SignedImages, UnsignedOnesAreRefused)
{
    startDravik();
    expectUnsignedImagesRefused();
}

TEST(SignedImages, TheVpdListDoesNotReplaceASignature)
{
    startDravik("TFF:72T0:30T2:72T3:79T7:73");
    expectUnsignedImagesRefused();
}

TEST(SignedImages, NoKeyIsKnownUnlessAllThreeAreSet)
{
    startDravik();
    for (const std::string& settings : {std::string{}, keySettings(""), keySettings(std::string(65, 'k'))}) {
        putKeys(settings);
        EXPECT_EQ(verify("x.prg", prg(signedPrg(kSigned))), 0xFFEB0000U);
        EXPECT_EQ(download("x.prg", prg(signedPrg(kSigned))), 245U);
    }
}

TEST(SignedImages, InsideADwcImageFailuresAreNotRetried)
{
    startDravik();
    sim::set("board/0", "/security/key", "unknown");
    const Bytes file = aif(dwc({signedPrg(kSigned)}));
    EXPECT_EQ(download("x.dwc", file), 1U);
    EXPECT_THAT(securityCommands(), ElementsAre(12));

    sim::set("board/0", "/security/key", "key-0");
    setWakeupWord(0, 0x02722154);
    setWakeupWord(7, 0x07732154);
    setWakeupWord(9, 0x0B722154);
    sim::set("board/0", "/refusedSignatures", 1);
    EXPECT_EQ(download("x.dwc", file), 203U);
    EXPECT_EQ(download("x.dwc", file), 0U);
    EXPECT_EQ(sim::countCalls(mailbox(0x81)), 0U) << "small programs leave room for a robust download";
}

// A new adapter runs revision 2.0, which is a large one.
TEST(SignedImages, LargeRunningProgramsHaveTheirAreaReplaced)
{
    startDravik();
    sim::failCalls(mailbox(0x9C));
    const Aif image = dwc({{0x03796000, 0, bootRom(0x8390), kSigned}, signedPrg(kSigned)});

    ASSERT_EQ(download("x.dwc", aif(image)), 0U);
    EXPECT_EQ(flash(kDwcBase, image.data.size()), image.data);
    EXPECT_THAT(wakeupSlots(), ElementsAre(kFirmware, 0x03796000, 0, 0, 0, 0x03796000));
    EXPECT_EQ(programsInFlash(), kOrvelaPrograms);
}

} // namespace
} // namespace rized::test
