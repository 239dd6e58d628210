// The settings and the firmware of a Gorvik adapter's FCoE ASIC.
#include "frame/options.h"
#include "frame/repository.h"
#include "support/fcoe_asic.h"
#include "support/files.h"
#include "support/firmware_images.h"

#include <rized/rized.h>

namespace rized::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Words = std::vector<uint32_t>;

// Drives the ASIC's calls against a simulated host and checks the statuses returned and, in many
// tests, the commands that reached the ASIC. A test first shapes the ASIC with setAsic(), refuse()
// or sim::failCalls(), then makes its call and looks at commandsSent(). Such a look covers just
// the commands since the look before, so adding or dropping one changes what the next must expect.
// The firmware tests build a file with firmwareFile(), break it one word at a time, and flash a
// good one through the download call.
Bytes copyOf(ByteView bytes)
{
    return {bytes.begin(), bytes.end()};
}

TEST_F(FcoeAsic, SettingsReadBackOnTheirOwnPort)
{
    const HBA_NAME second = portName(1);
    // Each parameter gets a value of its own, 0x20 plus its number, so a mix-up shows: the words
    // 0x21 to 0x25 below must come back in this order.
    for (uint32_t parameter = RM_PELKO_PARAM_PAUSE_TYPE; parameter <= RM_PELKO_PARAM_FCOE_FORMAT; ++parameter)
        ASSERT_EQ(LRM_SetPelkoParam(second, parameter, 0x20 + parameter), 0U);

    PelkoParams params{};
    ASSERT_EQ(LRM_GetPelkoParams(second, &params), 0U);
    // Compared as bytes, because the number held in FwVersion depends on the host's byte order. It
    // is then zeroed so that the rest can be compared in one go.
    EXPECT_EQ(copyOf(bytesOf(params.FwVersion)), hex("03 62 02 01"));
    params.FwVersion = 0;
    // The cast compiles only if PelkoParams is exactly 18 words, or 72 bytes, so a change of its
    // size is noticed here.
    EXPECT_THAT((std::bit_cast<std::array<uint32_t, 18>>(params)),
                ElementsAre(0, 0, 0, 0xABCD0001, 0, 56, 288, 3, 0x21, 0x22, 0x23, 0x24, 0x25, 1, 8, 3, 0, 1));

    ASSERT_EQ(LRM_GetPelkoParams(port, &params), 0U);
    EXPECT_EQ(params.defaults.PauseType, 1U);
    EXPECT_EQ(params.DcxPresent, 1U);
    EXPECT_THAT(commandsSent(), testing::Not(testing::Contains("maintenance")));
    EXPECT_TRUE(nothingIsHeld());
}

TEST_F(FcoeAsic, APortThatIsNotOnlineIsConfiguredInMaintenanceMode)
{
    takeLinkDown();
    // The stale-data status must not fail the call: the port is then treated as one that is not
    // online, and the setting is still written.
    sim::failCalls({"HBA_GetAdapterPortAttributes"}, {.status = HBA_STATUS_ERROR_STALE_DATA});
    EXPECT_EQ(LRM_SetPelkoParam(port, RM_PELKO_PARAM_PAUSE_PRIORITY, 4), 0U);
    EXPECT_THAT(commandsSent(), ElementsAre("maintenance", "8", "7", "16", "normal"));

    // A refused setting must still be followed by the return to normal mode, or the ASIC would
    // stay in maintenance mode.
    refuse(17);
    EXPECT_EQ(LRM_SetPelkoParam(port, RM_PELKO_PARAM_FCOE_COS, 4), 1U);
    EXPECT_THAT(commandsSent(), ElementsAre("maintenance", "17", "normal"));

    // If maintenance mode itself is refused, neither the setting nor a return to normal is sent.
    refuse(kSetMode);
    EXPECT_EQ(LRM_SetPelkoParam(port, RM_PELKO_PARAM_FCOE_COS, 4), 1U);
    EXPECT_THAT(commandsSent(), ElementsAre("maintenance"));

    // The second mode command is the return to normal. By then the setting has been written, hence
    // the 0.
    refuse(kSetMode, {.nth = 2});
    EXPECT_EQ(LRM_SetPelkoParam(port, RM_PELKO_PARAM_FCOE_COS, 4), 0U) << "a failed return is not reported";

    // With this bit set, the refusal that gave 1 above no longer stops the call.
    Options.DBG_MODE = 0x100;
    refuse(kSetMode);
    EXPECT_EQ(LRM_SetPelkoParam(port, RM_PELKO_PARAM_FCOE_COS, 4), 0U);
    sim::failCalls({"NQD_SendPelkoCommand"});
    EXPECT_EQ(LRM_SetPelkoParam(port, RM_PELKO_PARAM_FCOE_COS, 4), 1U) << "only the ASIC's refusal is ignored";
    EXPECT_TRUE(nothingIsHeld());
}

TEST_F(FcoeAsic, RefusedCallsSendNothing)
{
    PelkoParams params{};
    RM_ETS_PG_INFO info{};
    // The status for an unknown port depends on the entry point: 190 here, 251 or 3 further down.
    // Callers see these numbers, so they cannot be unified without a change for them.
    EXPECT_EQ(LRM_GetPelkoParams(kUnknownPort, &params), 190U);
    EXPECT_EQ(LRM_GetPelkoParams(plainPort, &params), 251U);
    EXPECT_EQ(LRM_SetPelkoParam(kUnknownPort, 1, 1), 251U);
    EXPECT_EQ(LRM_SetPelkoParam(port, 7, 1), 21U);
    EXPECT_EQ(LRM_GetEtsPgInfo(kUnknownPort, &info), 3U);
    EXPECT_EQ(LRM_GetEtsPgInfo(plainPort, &info), 251U);
    EXPECT_EQ(LRM_CEE_GetAddlParams(kUnknownPort, nullptr), 4U);
    EXPECT_EQ(LRM_PelkoDownload(kUnknownPort, "asic.bin", 0), 190U);
    EXPECT_EQ(LRM_PelkoDownload(plainPort, "asic.bin", 0), 251U);
    EXPECT_EQ(LRM_PelkoDownload(port, "asic.bin", 0), 200U);
    // The name is sized so that it and the repository's path make 260 characters together. For a
    // path of 20 characters it has 240, and the result is too long.
    EXPECT_EQ(LRM_PelkoDownload(port, std::string(260 - clientRepository.size(), 'x').c_str(), 0), 31U);
    EXPECT_THAT(commandsSent(), IsEmpty());
}

TEST(PelkoTransferForm, IsBigEndianWithTheVersionAsAValue)
{
    PelkoParams params{.ResetStatus = 0x0A0B0C0D};
    // On a little-endian host these bytes are the number 0x01026203, which the transfer form
    // writes as 01 02 62 03. The version thus comes out reversed, as any other number does.
    copyBytes(writableBytesOf(params.FwVersion), hex("03 62 02 01"));
    // Source and destination are the same object, so the conversion has to work in place.
    CRM_XfrPelkoParams(&params, &params);
    EXPECT_EQ(copyOf(bytesOf(params).first(8)), hex("01026203 0a0b0c0d"));
}

TEST_F(FcoeAsic, CeeSettingsReadBack)
{
    RM_ADDL_CEE_PARAMS additional{};
    ASSERT_EQ(LRM_SetPelkoParam(port, RM_PELKO_PARAM_PFC_FLAG, 0x101), 0U);
    ASSERT_EQ(LRM_CEE_GetAddlParams(port, &additional), 0U);
    EXPECT_THAT(additional, testing::FieldsAre(1, 1, 4));

    // Each row breaks one rule: four groups where there is room for three, shares that add up to
    // 99, shares of 356, and the masks 1, 3 and 5. 356 is 100 modulo 256, so a sum kept in one
    // byte would let the third row through.
    for (const RM_ETS_PG& bad : {RM_ETS_PG{4, {1, 2, 4}, {50, 30, 20}}, RM_ETS_PG{3, {1, 2, 4}, {50, 30, 19}},
                                 RM_ETS_PG{3, {1, 2, 4}, {200, 100, 56}}, RM_ETS_PG{3, {1, 3, 5}, {50, 30, 20}}})
        EXPECT_EQ(LRM_SetEtsPgInfo(port, &bad), 4U);

    // Neighbouring masks may overlap: 0x03 and 0x06 share bit 1, 0x06 and 0x0C share bit 2.
    const RM_ETS_PG groups{3, {0x03, 0x06, 0x0C}, {50, 30, 20}};
    RM_ETS_PG_INFO info{};
    ASSERT_EQ(LRM_SetEtsPgInfo(port, &groups), 0U);
    ASSERT_EQ(LRM_GetEtsPgInfo(port, &info), 0U);
    EXPECT_THAT(info.header, ElementsAre(1, 8));
    EXPECT_EQ(copyOf(bytesOf(info.sets[1])), copyOf(bytesOf(groups)));
    EXPECT_EQ(copyOf(bytesOf(info).subspan(48)), hex("0001020304050607 0102000000000000 0203030000000000"));
}

TEST_F(FcoeAsic, FipParametersReadBack)
{
    const HBA_NAME second = portName(1);
    RM_GORVIK_FIP_PARAMS params{};
    ASSERT_EQ(LRM_GetFcoeFipParams(second, &params), 0U);
    EXPECT_THAT(params.layout.mode0, testing::FieldsAre(0x0EFC00, 1003));

    params = {.mode = 1, .layout = {.mode1 = {{1, 2, 3, 4}, {5}, 0, 7, 9, 0x1234}}};
    ASSERT_EQ(LRM_SetFcoeFipParams(second, &params), 0U);
    EXPECT_EQ(params.version, 1U);
    // Shows what is changed on the way out. The word 0xFFFF0702 holds, from its low end, 2 in
    // place of the 0 given, the 7 as given, and 0xFFFF in place of the 9.
    EXPECT_EQ(sim::journal({"NQD_SendPelkoCommand", {{"opcode", 34}}}).at(0).at("words"),
              Json(Words{1, 1, 0x04030201, 0, 5, 0, 0xFFFF0702, 0x1234, 0}));

    // The filler shows which bytes the getter writes: the last two must keep it.
    std::ranges::fill(writableBytesOf(params), 0xEE);
    ASSERT_EQ(LRM_GetFcoeFipParams(second, &params), 0U);
    EXPECT_EQ(params.mode, 1);
    EXPECT_THAT(params.layout.mode1, testing::FieldsAre(testing::_, testing::_, 2, 7, 0xFFFF, 0x1234));
    EXPECT_TRUE(allBytesAre(bytesOf(params).last(2), 0xEE));
}

TEST_F(FcoeAsic, PhaseOneFirmwareHasNoCeeSettings)
{
    // Differs only in the last byte from the 03 62 02 01 read elsewhere, which is enough for the
    // refusal. It comes after command 7, and the ASIC is still returned to normal.
    setAsic("version", "03620200");
    takeLinkDown();
    RM_GORVIK_FIP_PARAMS params{};
    EXPECT_EQ(LRM_GetFcoeFipParams(port, &params), 248U);
    EXPECT_EQ(params.version, 1U);
    EXPECT_THAT(commandsSent(), ElementsAre("maintenance", "7", "normal"));
}

TEST_F(FcoeAsic, ForwardersStayWithinTheRoom)
{
    // Numbers are little-endian: ea03 is 0x03EA, or 1002, and 401f0000 is 0x1F40, or 8000. The
    // last four numbers take two, two, two and one bytes.
    const std::string forwarder =
        "0efc00010203 ea03 1111111111111111 2222222222222222 401f0000 80000000 01000200030004";
    setAsic("forwarders", Json::array({Json::array({"", forwarder}), Json::array()}));
    // The extra entries lie right behind the list, so its second entry lands in more[0]. The 77 in
    // more[1] is a sentinel for writes beyond that.
    struct {
        RM_GORVIK_FCF_LIST list{.count = 1};
        RM_GORVIK_FCF_ENTRY more[2]{{}, {.value = 77}};
    } room;
    EXPECT_EQ(LRM_GetFcfList(port, &room.list), 7U);
    EXPECT_EQ(room.list.count, 2U);

    // The adapter now claims nine entries, but the count of 2 left by the call before is the room
    // for this one. Nothing past the second entry may be written.
    setAsic("claimedForwarders", 9);
    ASSERT_EQ(LRM_GetFcfList(port, &room.list), 0U);
    EXPECT_EQ(room.list.count, 2U);
    EXPECT_THAT(room.more[0], testing::FieldsAre(ElementsAre(0x0E, 0xFC, 0, 1, 2, 3), 1002, testing::Each(0x11),
                                                 testing::Each(0x22), ElementsAre(8000, 128), ElementsAre(1, 2, 3, 4)));
    EXPECT_EQ(room.more[1].value, 77);

    room.list.count = 0xFFFFFFFF;
    EXPECT_EQ(LRM_GetFcfList(port, &room.list), 8U);
}

// A file of version 2.5b4 with one word changed. The checksum is right unless it is that word.
Bytes firmwareFile(size_t changedWord = 0, uint32_t value = 0)
{
    return images::asicFirmware(0xDEADBEEF, changedWord, value);
}

TEST(PelkoFirmwareFile, EachFaultIsRefusedAndLogged)
{
    sim::installHost("empty");
    setLogMode(0x2);
    startLibrary();
    putFile("asic.bin", firmwareFile());
    EXPECT_EQ(RM_VerifyPelkoFirmwareFileW("asic.bin"), 0U);
    EXPECT_EQ(RM_VerifyPelkoFirmwareFileA("missing.bin"), 200U);
    EXPECT_EQ(RM_VerifyPelkoFirmwareFileA("/tmp"), 200U);

    // All faults return 195, so the log line alone tells them apart. The 16-byte file states its
    // size correctly and is still refused, and word 10 fails a different check for 2 than for 1.
    const std::vector<std::pair<Bytes, std::string>> cases{
        {Bytes(58), "Error 1:"},
        {Bytes{}, "Int=0, Ext=0"},
        {hex("00000000 00000000 00000000 10000000"), "Int=16, Ext=16"},
        {firmwareFile(3, 60), "Int=60, Ext=56"},
        {firmwareFile(13, 1), "CS(internal)=0xCE9C8AB6, CS(computed)=0xCE9C8AB7"},
        {firmwareFile(12, 1), "Error 4:"},
        {firmwareFile(7, 48), "Error 5:"},
        {firmwareFile(10, 2), "Error 6:"},
        {firmwareFile(4, 36), "Error 7:"},
        {firmwareFile(10, 1), "Error 8:"},
        {firmwareFile(11, 3), "Error 9:"},
    };
    for (const auto& [file, line] : cases) {
        putFile("asic.bin", file);
        EXPECT_EQ(RM_VerifyPelkoFirmwareFileA("asic.bin"), 195U) << line;
        EXPECT_THAT(logText(), HasSubstr(line));
    }
}

// Puts a good file into the repository as new_asic.bin, while download() asks for "/elsewhere/new
// asic.bin": the directory is dropped and the space becomes an underscore.
class AsicDownload : public FcoeAsic {
protected:
    AsicDownload() { putFile(clientRepository + "new_asic.bin", firmwareFile()); }

    RM_STATUS download() const { return LRM_PelkoDownload(port, "/elsewhere/new asic.bin", 0); }
};

TEST_F(AsicDownload, FlashesTheFileAndRestarts)
{
    EXPECT_EQ(download(), 0U);
    EXPECT_THAT(commandsSent(), ElementsAre("maintenance", "2", "operational"));
    EXPECT_EQ(hex(asic("flashed").get<std::string>()), firmwareFile());
    EXPECT_EQ(asic("version"), "04620502");

    // The file is verified before the ASIC is touched, so a bad one sends no command at all.
    putFile(clientRepository + "new_asic.bin", firmwareFile(13, 1));
    EXPECT_EQ(download(), 195U);
    EXPECT_THAT(commandsSent(), IsEmpty());
}

TEST_F(AsicDownload, FallsBackToTheGoldenFirmwareOnce)
{
    // The first attempt fails, the ASIC restarts on its golden firmware, and the same steps are
    // run once more.
    setAsic("operationalDamaged", true);
    EXPECT_EQ(download(), 0U);
    EXPECT_THAT(commandsSent(), ElementsAre("maintenance", "2", "golden", "maintenance", "2", "operational"));
    EXPECT_EQ(asic("version"), "04620502");

    // Two refusals use up both attempts; there is no second restart on the golden firmware.
    refuse(2, {.times = 2});
    EXPECT_EQ(download(), 1U);
    EXPECT_THAT(commandsSent(), ElementsAre("maintenance", "2", "golden", "maintenance", "2"));

    refuse(2);
    refuse(kReset);
    EXPECT_EQ(download(), 1U);
    EXPECT_THAT(commandsSent(), ElementsAre("maintenance", "2", "golden"));

    // With this bit set, the download begins with the golden firmware and needs no maintenance
    // command.
    Options.DBG_MODE = 0x800;
    EXPECT_EQ(download(), 0U);
    EXPECT_THAT(commandsSent(), ElementsAre("golden", "2", "operational"));
}

} // namespace
} // namespace rized::test
