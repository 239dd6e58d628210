// A controller: identity, personality, flash, VPD, logs and profiles.
#include "cnatree/controller.h"
#include "cnatree/enumerators.h"
#include "cnatree/firmware_logs.h"
#include "cnatree/open_tree.h"
#include "cnatree/profiles.h"
#include "cnatree/vpd.h"
#include "support/files.h"
#include "support/private_names.h"

#include <unistd.h>

namespace rized::test {
namespace {

const std::string kLogging = kController + "/ExtFATData";
const std::string kProfiles = kController + "/ProfileManagement";

// Opens the tree anew for each test, so values that one test changes or nodes it removes do not
// reach the next.
class Controller : public testing::Test {
protected:
    void SetUp() override
    {
        openTree();
        controller = treeTag(kController);
    }

    // Looked up once, after the tree is open. The tests go on using it after a simulated reboot,
    // so it has to remain valid across one.
    QunaTag controller = 0;
};

TEST(Controllers, OneIsListedForEachConvergedAdapter)
{
    // Four ports with two NICs each should give the 8 NICs counted at the end.
    const Json withoutFcoe{{"kind", "osvanda"}, {"ports", 0}, {"tree", {{"ports", 4}, {"nicsPerPort", 2}}}};
    sim::installHost(adapters({"istrelmoor", "orvela", "brisko-converged", withoutFcoe}));
    std::string version;
    ASSERT_EQ(MAL_QUNA_Init(version, version), 0U);

    std::vector<QunaTag> tags;
    ASSERT_EQ(MAL_EnumerateWavebreakers(tags), 0U);
    // Four adapters are installed and three controllers are listed, numbered without a gap, so an
    // adapter that is not converged takes up no number.
    ASSERT_THAT(tags, ElementsAre(treeTag("/Wavebreaker0"), treeTag("/Wavebreaker1"), treeTag("/Wavebreaker2")));
    EXPECT_EQ(MAL_EnumerateHbas(treeTag("/Wavebreaker2"), MAL_GID_NicPhysicalHBA, tags), 0U);
    EXPECT_EQ(tags.size(), 8U);
}

TEST_F(Controller, IdentityIsReadFromItsGroups)
{
    // Both values are too large for the record. The temperature keeps its low 8 bits, 300 - 256 =
    // 44, and the 40 characters of the manufacturer are cut to 31.
    fillTree(kController, {{"WavebreakerOnDieTemperature", "300"}, {"Manufacturer", std::string(40, 'm')}});
    MalWQProperties read;
    ASSERT_EQ(MAL_GetWQProperties(controller, read), 0U);

    EXPECT_EQ(read.ModelNumber, "TW3102");
    EXPECT_EQ(read.SerialNumber, "RZ41000001");
    EXPECT_EQ(read.Manufacturer, std::string(31, 'm'));
    EXPECT_EQ(read.WavebreakerOnDieTemperature, 44U);
    EXPECT_EQ(read.UEFISCSIVersion, "4.6.13");
    EXPECT_EQ(read.PersonalityManagementWord, 0x1CU);
    EXPECT_EQ(read.MaxSupportedController, 4U);
    EXPECT_EQ(read.NCSIVersion, "1.0.1");
    EXPECT_EQ(read.FATDataValid, 1U);
    // The library's last status is asked for after a failure, so a count of 0 shows that every
    // property was found. A misspelled property name would otherwise pass unnoticed as a missing
    // value.
    EXPECT_EQ(sim::countCalls({"QUNA_get_last_status"}), 0U) << "a property was not found";
}

TEST_F(Controller, MissingIdentityIsNotAvailable)
{
    // In fillTree, false takes the node or group away and "" leaves it there with an empty value.
    // The test needs both, because a missing value and an empty one are reported differently.
    fillTree(kController, {{"BIOSVersion", false},
                           {"Capabilities", ""},
                           {"IPLFileName", ""},
                           {"NCSI", false},
                           {"OEM", false},
                           {"FATData", false}});
    MalWQProperties read;
    ASSERT_EQ(MAL_GetWQProperties(controller, read), 0U);

    EXPECT_EQ(read.BIOSVersion, "Not Available");
    EXPECT_EQ(read.Capabilities, "Not Available") << "it is read together with the one that failed";
    // This one is empty as well, but its read succeeded, so the empty text is kept and not
    // replaced by "Not Available".
    EXPECT_EQ(read.IPLFileName, "");
    EXPECT_EQ(read.NCSIVersion, "Not Available");
    EXPECT_EQ(read.OEMSerialNumber, "");
    EXPECT_EQ(read.FATDataValid, 0U);
}

TEST_F(Controller, IsAliveUnlessItSaysOtherwise)
{
    EXPECT_TRUE(MAL_isControllerAlive(controller));
    setTreeValue(kController + "/ControllerStatus", "DEAD");
    EXPECT_FALSE(MAL_isControllerAlive(controller));
    removeTreeNode(kController + "/ControllerStatus");
    // A status that cannot be found counts as alive, so a tree without this property does not make
    // the controller look dead.
    EXPECT_TRUE(MAL_isControllerAlive(controller));
}

TEST_F(Controller, PersonalityChangesWithTheNextReboot)
{
    EXPECT_EQ(MAL_ChangeAdapterPersonality(controller, "Token Ring"), 320U);
    ASSERT_EQ(MAL_ChangeAdapterPersonality(controller, "iSCSI"), 0U);
    MalAdapterPersonalityInfo info;
    ASSERT_EQ(MAL_GetAdapterPersonalityInfo(controller, info), 0U);
    // Before the reboot the change shows in the configured personality alone. The reboot below
    // makes it the current one.
    EXPECT_EQ(info.CurrentPersonality, "FCoE");
    EXPECT_EQ(info.ConfiguredPersonality, "iSCSI");
    EXPECT_THAT(info.AvailablePersonalities, ElementsAre("NIC", "iSCSI", "FCoE"));

    sim::reboot(sim::Reboot::Warm);
    // The first name has 25 characters and 60 short ones follow, 61 in all. Reading them back
    // gives 48 names, the first cut to 20 characters, so both limits are passed in one go.
    std::string many(25, 'p');
    for (int name = 0; name < 60; ++name)
        many += "/x";
    setTreeValue(kController + "/Personality/AvailablePersonalities", many);
    ASSERT_EQ(MAL_GetAdapterPersonalityInfo(controller, info), 0U);
    EXPECT_EQ(info.CurrentPersonality, "iSCSI");
    ASSERT_EQ(info.AvailablePersonalities.size(), 48U);
    EXPECT_EQ(info.AvailablePersonalities[0], std::string(20, 'p'));

    // Two codes of the library have a status of their own. Code 3 stands for the others, which end
    // as 114.
    for (const auto& [code, status] : {std::pair{175, 311U}, {176, 312U}, {3, 114U}}) {
        refuseRead("AvailablePersonalities", code);
        EXPECT_EQ(MAL_GetAdapterPersonalityInfo(controller, info), status);
    }
}

TEST_F(Controller, LoopbackKindsAreSentByName)
{
    // Kind 4 is beyond the last known one and is refused before anything is sent, which is why the
    // list of changes below holds just two actions. Kind 3 is sent as OnePortLoopBack.
    EXPECT_EQ(MAL_EnterLoopbackMode(controller, 0, 1, 4), 21U);
    EXPECT_EQ(MAL_EnterLoopbackMode(controller, 0, 1, 3), 0U);
    EXPECT_EQ(MAL_ExitLoopbackMode(controller, 0, 1), 0U);
    EXPECT_THAT(takeChanges(), ElementsAre("EnterLoopBackMode(0,1,OnePortLoopBack)", "ExitLoopBackMode(0,1)"));
}

TEST_F(Controller, FlashUpgradeAnswersWithTheLibrarysCodes)
{
    // Byte 56 is still zero in this image, and the library turns it down with 39. The same image
    // is accepted further down once that byte is set.
    std::string image(100, '\0');
    image.replace(72, 7, "3.9.1.2");
    putFile("image.ufi", image);
    // The number beside the name is the status to give when the file itself cannot be used, so
    // each caller can keep its own code for that.
    EXPECT_EQ(MAL_UpgradeFlash(controller, {"missing.ufi", 38}), 38U);
    EXPECT_EQ(MAL_UpgradeFlash(controller, {"image.ufi", 38}), 39U);
    putFile("huge.ufi", "");
    // One byte more than 256 MiB. truncate extends the file without writing data, so the test
    // needs next to no disk space for it.
    ASSERT_EQ(::truncate("huge.ufi", (off_t{256} << 20) + 1), 0);
    EXPECT_EQ(MAL_UpgradeFlash(controller, {"huge.ufi", 38}), 38U) << "a copy of it would fill memory";
    // A single action for three attempts: the missing and the oversized file were refused before
    // the library was called.
    EXPECT_THAT(withPrivateNamesShown(takeChanges()), ElementsAre("UpgradeFlashROM((private copy))"));

    image[56] = 100;
    putFile("image.ufi", image);
    EXPECT_EQ(MAL_UpgradeFlash(controller, {"image.ufi", 38}), 0U);
    EXPECT_EQ(treeValue(kController + "/FirmwareVersionOnFlash"), "3.9.1.2");

    answerAction("UpgradeFlashROM", 0, 161);
    EXPECT_EQ(MAL_UpgradeFlash(controller, {"image.ufi", 38}), 161U);
    // The action fails and its code cannot be read either, so there is nothing to pass on and a
    // fixed 54 is given.
    sim::failCalls({"QUNA_get_last_status"});
    EXPECT_EQ(MAL_UpgradeFlash(controller, {"image.ufi", 38}), 54U);
}

TEST_F(Controller, EraseSendsOneCharacter)
{
    EXPECT_EQ(MAL_EraseConfig(controller, "EraseAllConfiguration", '\0'), 0U);
    EXPECT_EQ(MAL_EraseConfig(treeTag(kIscsi), "EraseConfiguration", '\xFF'), 0U);
    // A zero character is sent as empty text, not as a character of its own.
    EXPECT_THAT(takeChanges(), ElementsAre("EraseAllConfiguration()", "EraseConfiguration(-)"));

    // The first number decides: 54 there becomes 247, while 7 gives the general 114 even with 54
    // as the second.
    answerAction("EraseAllConfiguration", 54, 0);
    EXPECT_EQ(MAL_EraseConfig(controller, "EraseAllConfiguration", '\0'), 247U);
    answerAction("EraseAllConfiguration", 7, 54);
    EXPECT_EQ(MAL_EraseConfig(controller, "EraseAllConfiguration", '\0'), 114U);
}

TEST_F(Controller, VpdIsJoinedFromItsTextsWithinTheRoom)
{
    // The buffer and the length start with values no correct read would leave. If a failing call
    // did not set the length, the resize would give 9999 bytes and the check for an empty result
    // would notice.
    const auto read = [](size_t room, Bytes& bytes) {
        bytes.assign(room, 0xEE);
        uint32_t length = 9999;
        const RM_STATUS status = MAL_GetVPD(treeTag(kNic), bytes, length);
        bytes.resize(length);
        return status;
    };
    Bytes vpd;
    // Each text is decoded on its own, two digits to a byte. "82A" gives 82 and, from the odd
    // digit at its end, 0a; the empty text adds nothing; in "0g7f" the pair with the bad digit
    // becomes 00 and 7f follows.
    fillTree(kNic + "/VPD", {{"VPDData0", "82A"}, {"VPDData1", ""}, {"VPDData8", "0g7f"}});
    EXPECT_EQ(read(1024, vpd), 0U);
    EXPECT_EQ(vpd, hex("82 0a 00 7f"));
    // The room is checked apart from the data: 1023 is too little although four bytes would fit,
    // and 1537 is refused with another status as too much.
    EXPECT_EQ(read(1023, vpd), 7U);
    EXPECT_EQ(read(1537, vpd), 4U);

    // 255 digits make 127 pairs and one digit left over, so 128 bytes for each text and 9 * 128 =
    // 1152 in all. That does not fit in 1024, where nothing is returned rather than a part, and it
    // fits exactly in 1152.
    for (int text = 0; text < 9; ++text)
        setTreeValue(kNic + "/VPD/VPDData" + std::to_string(text), std::string(255, '1'));
    EXPECT_EQ(read(1024, vpd), 7U);
    EXPECT_THAT(vpd, IsEmpty());
    EXPECT_EQ(read(1152, vpd), 0U);
}

TEST_F(Controller, FruDataNeedsItsGroupAndExactRoom)
{
    Bytes fru(1536);
    uint32_t length = 0;
    ASSERT_EQ(MAL_GetFRUVPD(controller, fru, length), 0U);
    EXPECT_EQ(length, 11U * 127);
    EXPECT_EQ(charsOf(fru).substr(60, 6), "TW3102");
    // The 1397 bytes read above would fit in 1535, but the call insists on room for 1536.
    EXPECT_EQ(MAL_GetFRUVPD(controller, std::span{fru}.first(1535), length), 7U);
    removeTreeNode(kController + "/FRUVPD");
    EXPECT_EQ(MAL_GetFRUVPD(controller, fru, length), 251U);
}

TEST_F(Controller, EventLogIsRefreshedForItsFirstEntryAndBeforeClearing)
{
    MalEventLogEntry entry;
    ASSERT_EQ(MAL_GetEventLogEntry(controller, 1, entry), 0U);
    EXPECT_EQ(entry.Description, "Link down on port 1");
    EXPECT_EQ(entry.ErrorCode, 17U);
    // Reading entry 1 sends no refresh. Entry 0 does, so a walk that begins there sees a fresh log
    // and later entries come from the same state.
    EXPECT_THAT(takeChanges(), IsEmpty());

    EXPECT_EQ(MAL_ClearEventLog(controller), 0U);
    EXPECT_EQ(MAL_GetEventLogEntry(controller, 0, entry), 114U);
    // Clearing sends a refresh and then the clear, and the read of entry 0 adds the last refresh
    // before it finds the log empty and gives 114.
    EXPECT_THAT(takeChanges(), ElementsAre("RefreshEventLog()", "ClearEventLog()", "RefreshEventLog()"));
}

TEST_F(Controller, DumpsAreWrittenToTheNamedFiles)
{
    // The number after each name is used when the file cannot be written, as the three calls with
    // the folder "nowhere" show.
    EXPECT_EQ(MAL_GetFatData(controller, {"a.fat", 114}), 0U);
    EXPECT_EQ(MAL_RetrieveArmLog(controller, {"a.efd", 33}, "FLASH"), 0U);
    EXPECT_EQ(MAL_RetrieveCoreDump(controller, {"a.core", 38}, ""), 0U);
    EXPECT_EQ(fileText("a.fat") + fileText("a.efd") + fileText("a.core"),
              "FAT data of RZ41000001\nFLASH ARM log of RZ41000001\ncore dump of RZ41000001\n");
    // An empty last argument is sent as "-", and the private file keeps the extension of the
    // caller's name.
    EXPECT_EQ(withPrivateNamesShown(takeChanges().back()), "RetrieveQuadrilinkCoreDump((private)/file.core,-)");

    EXPECT_EQ(MAL_GetFatData(controller, {"nowhere/a.fat", 114}), 114U);
    EXPECT_EQ(MAL_RetrieveArmLog(controller, {"nowhere/a.efd", 33}, "RAM"), 33U);
    EXPECT_EQ(MAL_RetrieveCoreDump(controller, {"nowhere/a.core", 38}, ""), 38U);
    // The file is checked before the action is sent, so no dump is taken that could not be stored.
    EXPECT_THAT(takeChanges(), IsEmpty());

    EXPECT_EQ(MAL_ClearFatData(controller), 0U);
    EXPECT_EQ(MAL_GetFatData(controller, {"b.fat", 114}), 600U);
    refuseAction("RetrieveARMLog", QUNA_CODE_NO_ARM_LOG);
    // A controller without an ARM log has its own status, 108, which must not be replaced by the
    // 33 meant for the file.
    EXPECT_EQ(MAL_RetrieveArmLog(controller, {"b.efd", 33}, "FLASH"), 108U);
}

TEST_F(Controller, LoggingSettingsReadBack)
{
    MalExtFatModule settings;
    // After the mode's name come the port mask, the function mask and the trace level. kMalKeep
    // leaves a value as it is and sends no write for it.
    settings.Modes[0] = {"RAM", kMalKeep, 0xA5, 48};
    settings.Modes[1] = {"UART", 2, kMalKeep, kMalKeep};
    // This third entry names RAM a second time, and its values are not written: the three changes
    // expected below all come from the first two.
    settings.Modes[2] = {"RAM", 1, 1, 1};
    ASSERT_EQ(MAL_SetExtFatModule(treeTag(kLogging + "/ExtFATModule1"), settings), 0U);
    EXPECT_THAT(takeChanges(), ElementsAre("PCIFunctionMask=0xa5", "TraceLevel=48", "PortMask=0x2"));
    // Mode names must match in case. The next list of changes begins with the enabling action, so
    // the refused call wrote nothing, not even for the valid UART entry.
    settings.Modes[0].Mode = "ram";
    EXPECT_EQ(MAL_SetExtFatModule(treeTag(kLogging + "/ExtFATModule1"), settings), 21U);

    EXPECT_EQ(MAL_EnableLoggingOnAllModules(controller, 16, {true, false, false, true}), 0U);
    EXPECT_THAT(takeChanges(), ElementsAre("EnableLoggingOnAllModules(16,Yes,No,No,Yes)"));
    // Both masks are set wider than the record holds. Read back, 0xFF is cut to the four port bits
    // 0xF and 0x1FF to the eight function bits 0xFF.
    fillTree(kLogging + "/ExtFATModule0/ExtFATMode0", {{"PortMask", "0xFF"}, {"PCIFunctionMask", "0x1FF"}});
    MalExtFatData data;
    ASSERT_EQ(MAL_GetExtFatData(controller, data), 0U);
    ASSERT_EQ(data.Modules.size(), 3U);
    EXPECT_EQ(data.NumSupportedModes, 2U);
    EXPECT_EQ(data.Modules[1].ModuleString, "Link");
    EXPECT_THAT(data.Modules[0].Modes[0], testing::FieldsAre("UART", 0xFU, 0xFFU, 16U));
    EXPECT_THAT(data.Modules[1].Modes[1], testing::FieldsAre("RAM", 3U, 0xA5U, 48U));

    EXPECT_EQ(MAL_DisableLoggingOnAllModules(controller, {false, true, false, false}), 0U);
    // Switching logging off shows as trace level 255, and the default configuration brings the
    // level to 4.
    EXPECT_EQ(treeValue(kLogging + "/ExtFATModule1/ExtFATMode1/TraceLevel"), "255");
    EXPECT_EQ(MAL_SetDefaultLoggingConfig(controller), 0U);
    EXPECT_EQ(treeValue(kLogging + "/ExtFATModule1/ExtFATMode1/TraceLevel"), "4");
}

TEST_F(Controller, FailedLoggingActionsAreFailures)
{
    // Three failures, one for each of the calls below, which send one action apiece.
    sim::failCalls({"QUNA_do_action"}, {.times = 3});
    EXPECT_EQ(MAL_EnableLoggingOnAllModules(controller, 4, {true}), 114U);
    EXPECT_EQ(MAL_DisableLoggingOnAllModules(controller, {true}), 114U);
    EXPECT_EQ(MAL_SetDefaultLoggingConfig(controller), 114U);
}

TEST_F(Controller, ModulesAndModesAreCutToTheRecord)
{
    fillTree(kLogging,
             {{"SupportedModes", ""}, {"ExtFATModule0", false}, {"ExtFATModule1", false}, {"ExtFATModule2", false}});
    const Json mode{{"Mode", "RAM"}, {"TraceLevel", "1"}, {"PortMask", "0x1"}, {"PCIFunctionMask", "0x1"}};
    // The modules that came with the tree are gone, so 65 new ones are one more than the 64 a
    // record takes. The extra one is dropped without an error.
    addTreeInstance(kLogging, "ExtFATModule", {{"ExtFATMode2", mode}, {"ExtFATMode3", mode}}, 65);
    MalExtFatData data;
    ASSERT_EQ(MAL_GetExtFatData(controller, data), 0U);
    EXPECT_EQ(data.NumSupportedModes, 0U);

    // Five modes are listed and four are counted, while the empty text above counts as none.
    setTreeValue(kLogging + "/SupportedModes", "a,b,c,d,e");
    ASSERT_EQ(MAL_GetExtFatData(controller, data), 0U);
    EXPECT_EQ(data.NumSupportedModes, 4U);
    EXPECT_EQ(data.Modules.size(), 64U);
}

TEST_F(Controller, ProfileIsConfiguredAndLaterActive)
{
    using Ports = std::vector<std::vector<uint32_t>>;
    // Here 1 is NIC, 2 iSCSI and 3 FCoE. The 4 has no name to send, so it leaves an empty place
    // between two commas, and the port without functions adds nothing.
    ASSERT_EQ(MAL_SetPortProtocols(controller, {17, {{1, 2, 3}, {1, 4, 2}, {}}}), 0U);
    EXPECT_THAT(takeChanges(), ElementsAre("SetProfileId(17)", "SetPortProtocols(NIC,iSCSI,FCoE,NIC,,iSCSI)"));

    MalProfileInfo info;
    ASSERT_EQ(MAL_GetProfileInfo(controller, info), 0U);
    EXPECT_TRUE(info.Valid && info.RebootRequired);
    EXPECT_EQ(info.Configured.ProfileId, 17U);
    // The active profile still has its old ports, since a new one takes effect at the reboot.
    EXPECT_EQ(info.Active.Ports, (Ports{{1, 3, 2}, {1, 3, 2}}));
    ASSERT_EQ(info.Profiles.size(), 5U);
    EXPECT_EQ(info.Profiles[4].ProfileDescription, "NIC with RoCE");
    EXPECT_THAT(info.Profiles[4].Protocols, ElementsAre(testing::FieldsAre(4U, 2U)));

    EXPECT_EQ(MAL_PM_SaveProfile(controller), 0U);
    sim::reboot(sim::Reboot::Warm);
    ASSERT_EQ(MAL_GetProfileInfo(controller, info), 0U);
    EXPECT_FALSE(info.RebootRequired);
    // The second port was set to {1, 4, 2}. The place sent empty does not come back as a function,
    // which leaves {1, 2}.
    EXPECT_EQ(info.Active.Ports, (Ports{{1, 2, 3}, {1, 2}}));

    EXPECT_EQ(MAL_PM_SetFactoryDefaults(controller), 0U);
    EXPECT_EQ(treeValue(kProfiles + "/ConfiguredProfile/ProfileId"), "19");
}

TEST_F(Controller, ProfilesBeyondTheLimitsAreRefused)
{
    // Seven ports, and then 17 functions on one port, are each refused as a whole, before the
    // profile number is sent.
    EXPECT_EQ(MAL_SetPortProtocols(controller, {16, std::vector<std::vector<uint32_t>>(7)}), 21U);
    EXPECT_EQ(MAL_SetPortProtocols(controller, {16, {std::vector<uint32_t>(17, 1)}}), 21U);
    EXPECT_THAT(takeChanges(), IsEmpty());

    const struct {
        std::string parent;
        const char* baseName;
        // How many nodes can still be added to those the tree already has. For profiles, the 5
        // present and 27 more make 32.
        unsigned room;
    } lists[] = {
        {kProfiles, "Profile", 27},
        {kProfiles + "/Profile0", "Protocol", 31},
        {kProfiles + "/ActiveProfile", "Port", 14},
        {kProfiles + "/ConfiguredProfile/Port1", "Function", 12},
    };
    // Holds the properties of all four kinds of node together, so one value serves each list and
    // the reads do not fail for want of a property.
    const Json content{{"ProfileId", "1"},
                       {"ProfileDescription", ""},
                       {"ProtocolName", "NIC"},
                       {"FunctionCount", "1"},
                       {"Protocol", "NIC"}};
    for (const auto& list : lists) {
        MalProfileInfo info;
        // One node above the limit must fail the whole read with 191 instead of cutting the list.
        // Once the returned node is removed, the list is exactly full and must be read. It stays
        // full while the later lists are tried.
        const std::string oneTooMany = addTreeInstance(list.parent, list.baseName, content, list.room + 1);
        EXPECT_EQ(MAL_GetProfileInfo(controller, info), 191U) << list.baseName;
        removeTreeNode(oneTooMany);
        EXPECT_EQ(MAL_GetProfileInfo(controller, info), 0U) << list.baseName;
    }
}

} // namespace
} // namespace rized::test
