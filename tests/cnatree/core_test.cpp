// The door to the management library: failures, traces, secrets, threads and access by path.
#include "base/text.h"
#include "cnatree/controller.h"
#include "cnatree/firmware_logs.h"
#include "cnatree/iscsi/initiator.h"
#include "cnatree/nic.h"
#include "cnatree/open_tree.h"
#include "cnatree/port.h"
#include "support/files.h"

#include <future>

namespace rized::test {
namespace {

using testing::Not;

// Parent path of the CHAP action and of both secrets; the secrecy test builds its paths from it
// and reads its properties for the report.
const std::string kChap = kInitiator + "/InitiatorLoginOptions/Authentication";

void startTracing()
{
    sim::installHost(adapters({"nerith"}));
    // The mode is set before the library starts, so the start already runs under it.
    setLogMode(0x80000);
    startLibrary();
}

std::string tracedBy(const std::function<void()>& action)
{
    // This relies on the log only growing while the action runs: what lies past the old length is
    // taken as the action's output. If the action emptied the log, substr would throw
    // std::out_of_range.
    const size_t before = logText().size();
    action();
    return logText().substr(before);
}

RM_STATUS runByPath(const std::string& path, std::vector<std::string> arguments, uint32_t* treeStatus = nullptr)
{
    // The call takes an array of char pointers. They point into the strings of the by-value
    // parameter, which stay in place until the call has returned.
    std::vector<char*> texts;
    texts.reserve(arguments.size());
    for (std::string& argument : arguments)
        texts.push_back(argument.data());
    uint32_t ignored = 0;
    // A test that does not ask for the tree's own code still passes a real variable, never a null
    // pointer.
    return RM_DoQunaActionFromPath(path.c_str(), static_cast<uint32_t>(texts.size()), texts.data(),
                                   treeStatus != nullptr ? treeStatus : &ignored);
}

TEST(TreeCore, IsUsableOnlyWhileOpenAndServed)
{
    sim::installHost(adapters({"nerith"}));
    const TreeGroup controller{treeTag(kController)};
    std::string service = "untouched";
    std::string hierarchy;
    std::string value;
    // The same read succeeds further down, so 114 comes from the closed tree and not from the
    // name.
    EXPECT_EQ(controller.read("ModelNumber", value), 114U);

    stopTreeDaemon();
    // A failed opening must leave its outputs alone, which is why the string starts with a marker.
    EXPECT_EQ(MAL_QUNA_Init(service, hierarchy), 114U);
    EXPECT_EQ(service, "untouched");
    startTreeDaemon();
    ASSERT_EQ(MAL_QUNA_Init(service, hierarchy), 0U);
    EXPECT_EQ(service + " " + hierarchy, "10.0.640.3 2.4");
    // The limit counts the terminator: with 4, three characters of TW3102 are kept, and the cut
    // value is still a success.
    EXPECT_EQ(controller.read("ModelNumber", value, 4), 0U);
    EXPECT_EQ(value, "TW3");

    EXPECT_EQ(MAL_QUNA_Exit(), 0U);
    EXPECT_EQ(controller.read("ModelNumber", value), 114U);
}

TEST(TreeCore, TracesEachCallAndTheReasonOfAFailure)
{
    startTracing();
    QunaTag tag = 0;
    // A failed lookup leaves two records, first the call with its status 3, then the text that the
    // tree gives as the reason.
    EXPECT_EQ(tracedBy([&] { MAL_get_node_tag(0, "Nothing", tag, QUNA_NODE_GROUP); }),
              "\nget_node_tag:     parent=0, name=Nothing, type=1: ERROR: status=3\n"
              "\nget_last_status: string=No Such Node\n");

    const QunaTag group = treeTag(kController + "/Diagnostics");
    const QunaTag action = treeTag(kController + "/Diagnostics/NetworkLoopBackTest");
    // Arguments are numbered by their place in the call. The empty first one gets no line but
    // keeps its number, so the trace begins at params[1].
    EXPECT_EQ(tracedBy([&] {
                  MAL_do_action(group, action, {"", "64", "1", "0", "0", "MacLoopBack"});
              }),
              formatText("\ndo_action:        parent=%u, action=%u:  \n  params[1]: 64\n  params[2]: 1\n"
                         "  params[3]: 0\n  params[4]: 0\nOK\n",
                         group, action));

    // The prepared answer has three parts: 54 is the status of the action itself, 9 and the text
    // are what the last-status query then returns. Only the end of the trace is compared, so
    // earlier records of the same call do not matter.
    answerAction("EraseAllConfiguration", 54, 9, "later");
    EXPECT_THAT(tracedBy([] { MAL_EraseConfig(treeTag(kController), "EraseAllConfiguration", 0); }),
                testing::EndsWith("  QUNA_do_action: ERROR: status=54\n"
                                  "\n  QUNA_get_last_status: OK\n  status_code = 9\n  status_string = later\n"));
}

TEST(TreeCore, NoChapSecretReachesTheLogOrAReport)
{
    startTracing();
    // All five secrets of this test begin with "hush", so a single search finds any of them, even
    // one that was cut short.
    uint32_t code = 0;
    char value[32];
    uint32_t size = sizeof value;

    // By path first, while the nodes have not been looked up in any other way.
    EXPECT_EQ(runByPath(kChap + "/ConfigureCHAP", {"AuthenticationMethod=Mutual CHAP", "InitiatorSecret=hush-hush-one",
                                                   "TargetSecret=hush-hush-two"}),
              0U);
    // The length 15 covers the whole secret without its terminator.
    EXPECT_EQ(RM_SetQunaPropValFromPath((kChap + "/TargetSecret").c_str(), "hush-hush-three", 15, &code), 0U);
    // Masking concerns the log and reports only; a caller that reads the property gets the real
    // text.
    EXPECT_EQ(RM_GetQunaPropValFromPath((kChap + "/InitiatorSecret").c_str(), value, &size, &code), 0U);
    EXPECT_STREQ(value, "hush-hush-one");

    const QunaTag other = treeTag(kController + "/iSCSIPhysicalHBA1/LogicalHBA0");
    MaliSCSILogicalProperties read;
    EXPECT_EQ(MAL_SetiSCSIAuthOptions(other, {"Mutual CHAP", "me", "hush-hush-four", "you", "hush-hush-five"}), 0U);
    EXPECT_EQ(MAL_GetiSCSILogicalProperties(other, read), 0U);
    EXPECT_EQ(read.Authentication.TargetSecret, "hush-hush-five");
    // The mask is four stars for a secret of 14 characters, so it does not give away the length.
    // The name in params[3] stays readable, which shows that the call was traced at all.
    EXPECT_THAT(logText(), AllOf(Not(HasSubstr("hush")), HasSubstr("params[3]: you\n  params[4]: ****")));

    std::string report = outputOf(
        [&] { LRM_MalTest({}, 40, std::to_string(other).c_str(), nullptr, nullptr, nullptr, nullptr, nullptr); });
    for (const TreeChild& property : listChildren(treeTag(kChap), QUNA_NODE_PROPERTY))
        report += property.name + "=" + readPropertyForReport(treeTag(kChap), property).value + "\n";
    // The positive matches matter as much as the negative one: an empty report would also be free
    // of secrets.
    EXPECT_THAT(report, AllOf(Not(HasSubstr("hush")), HasSubstr("TargetCHAPName*       = you"),
                              HasSubstr("TargetSecret=****"), HasSubstr("AuthenticationMethod=Mutual CHAP")));
}

// A file's name counts as the caller gave it: cut to fit, it would name another file. The library gets a short name
// of its own for it, so a longer name in a private directory does not count.
TEST(TreeCore, ATextThatDoesNotFitItsSlotRunsNothing)
{
    openTree();
    const QunaTag controller = treeTag(kController);
    // Both texts are 256 characters long. The file's is split into "d/" and a name of 254, because
    // common file systems allow at most 255 bytes in one name and this file has to exist.
    const std::string text(256, 'x');
    const std::string file = "d/" + std::string(254, 'f');
    putFile(file, "image");
    // The number beside a file is the status that its caller wants for a file failure; the VN-Tag
    // test gets its 200 for a missing file that way. Here 4 comes back instead, so the length is
    // refused first.
    EXPECT_EQ(MAL_GetFatData(controller, {file, 114}), 4U);
    EXPECT_EQ(MAL_UpgradeFlash(controller, {file, 38}), 4U);
    EXPECT_EQ(MAL_RetrieveArmLog(controller, {file, 33}, "RAM"), 4U);
    EXPECT_EQ(MAL_RetrieveArmLog(controller, {"log", 33}, text), 4U);
    EXPECT_EQ(MAL_RetrieveCoreDump(controller, {file, 38}, ""), 4U);
    EXPECT_EQ(MAL_SetNetbootParams(treeTag(kNic), text, true), 4U);
    EXPECT_EQ(MAL_VNTagConfigProvisionInfo(treeTag(kTreePort), 0, {file, 200}), 4U);
    EXPECT_EQ(MAL_SetPhyPortSpeedSettings(treeTag(kTreePort), text, kMalSpeedForce, 1), 4U);
    // The status alone would not prove that no action was sent to the tree.
    EXPECT_THAT(takeChanges(), IsEmpty());
    EXPECT_EQ(fileText(file), "image");
    // grep -c prints 0 but exits with 1 when nothing matches, hence the "|| true". The error text
    // for the absent log is searched too.
    EXPECT_EQ(shell("ls -A d log 2>&1 | grep -c private || true"), "0\n") << "nothing was made for them";

    // The accepted side of the limit: 250 characters pass where 256 were refused.
    const std::string fits(250, 'f');
    EXPECT_EQ(MAL_GetFatData(controller, {fits, 114}), 0U);
    EXPECT_EQ(fileText(fits), "FAT data of RZ41000001\n");
}

TEST(TreeCore, ThreadsGetTheirOwnActionsAnswers)
{
    openTree();
    // Nothing here reads the journal, and four workers of 60 rounds would only fill it.
    sim::keepJournal(false);
    const auto repeat = [](std::function<void()> step) {
        // The explicit policy forces a thread for each worker. Under the default one a step could
        // be deferred until someone asks for its result, and nobody does.
        return std::async(std::launch::async, [step = std::move(step)] {
            for (int round = 0; round < 60; ++round)
                step();
        });
    };
    const auto dumpOf = [](const std::string& path, std::string_view action, uint8_t deviceId) {
        // The tag is looked up once, on the test's own thread, when the closure is made; the other
        // two workers look theirs up in every round. The action is kept as a view, so its text
        // must outlive the worker.
        return [=, function = treeTag(path)] {
            MalPciConfigRegion region{};
            ASSERT_EQ(MAL_Dump_PciConfigRegion(function, action, region), 0U);
            // Byte 2 of PCI configuration space is the low byte of the device ID. It differs
            // between the two functions, 0xB0 and 0xB2, so an answer that went to the wrong thread
            // shows up here.
            ASSERT_EQ(region[2], deviceId);
            ASSERT_EQ(region[0xC0], 0x10);
        };
    };
    // The futures come from std::async, so their destructors wait: the test cannot end before all
    // workers have finished.
    const std::array workers{
        repeat(dumpOf(kNic, kDumpNicPciConfig, 0xB0)),
        repeat(dumpOf(kIscsi, kDumpIscsiPciConfig, 0xB2)),
        repeat([] { ASSERT_EQ(MAL_ChangeAdapterPersonality(treeTag(kController), "Unknown"), 320U); }),
        repeat([] { ASSERT_EQ(MAL_SetiSCSIAuthOptions(treeTag(kInitiator), {"One-Way CHAP"}), 0U); }),
    };
}

TEST(TreePaths, APropertyIsReadWithAnyMixOfSeparators)
{
    startOn(adapters({"nerith"}));
    // Three failures are kept apart. A null path, one without a leading separator and one with
    // fewer than two names give 4; an unknown adapter gives 27; a property that the tree refuses
    // gives 114.
    const std::pair<const char*, RM_STATUS> cases[] = {
        {"/Wavebreaker0/ModelNumber", 0},
        {"\\Wavebreaker0//\\ModelNumber/", 0},
        {"/a", 4},
        {"Wavebreaker0/ModelNumber", 4},
        {"///", 4},
        {nullptr, 4},
        {"/Wavebreaker9/ModelNumber", 27},
        {"/Wavebreaker0/OEM", 114},
    };
    for (const auto& [path, status] : cases) {
        char value[16] = "";
        uint32_t size = sizeof value;
        // Starting at 99 shows that the code is set to 0 even when the path is refused.
        uint32_t code = 99;
        EXPECT_EQ(RM_GetQunaPropValFromPath(path, value, &size, &code), status) << path;
        EXPECT_STREQ(value, status == 0 ? "TW3102" : "") << path;
        EXPECT_EQ(code, status == 114 ? 1U : 0U) << path;
    }
}

TEST(TreePaths, AReadCanBeRepeatedWithTheSizeThatItAskedFor)
{
    startOn(adapters({"nerith"}));
    char path[] = "/Wavebreaker0/ModelNumber";
    char value[] = "xxxxxxxx";
    uint32_t size = 6;
    uint32_t code = 0;
    // The two sevens are unrelated: one is the status for a short buffer, the other the size
    // needed, six characters and the terminator.
    EXPECT_EQ(RM_GetQunaPropValFromPath(path, value, &size, &code), 7U);
    EXPECT_EQ(size, 7U);
    EXPECT_EQ(RM_GetQunaPropValFromPath(path, value, &size, &code), 0U);
    // The eighth byte must still be the old x: the read writes seven bytes and no more.
    EXPECT_EQ(std::string(value, 8), std::string("TW3102\0x", 8));
}

TEST(TreePaths, AWriteTakesExactlyItsLength)
{
    startOn(adapters({"nerith"}));
    const std::string path = kTcpIp + "/DefaultGateway";
    uint32_t code = 0;
    EXPECT_EQ(RM_SetQunaPropValFromPath(path.c_str(), "192.0.2.789", 9, &code), 0U);
    EXPECT_EQ(treeValue(path), "192.0.2.7");
    EXPECT_EQ(RM_SetQunaPropValFromPath(path.c_str(), "x", 0, &code), 4U);
    // A length of zero is refused with 4, while a single bad character goes to the tree, whose own
    // code 49 comes back beside the 114.
    EXPECT_EQ(RM_SetQunaPropValFromPath(path.c_str(), "x", 1, &code), 114U);
    EXPECT_EQ(code, 49U);
}

TEST(TreePaths, ArgumentsAreMatchedToParametersByName)
{
    startOn(adapters({"nerith"}));
    const std::string action = kTreePort + "/SetPortSpeed";
    // Names match in any case and the order is free. A leading separator is skipped and a value
    // ends at the next one, so "=MODE=Default=1" gives Mode the value Default. Colour matches no
    // parameter and is dropped.
    EXPECT_EQ(runByPath(action, {"cablelength=3", "=MODE=Default=1", "Colour=red"}), 0U);
    EXPECT_THAT(takeChanges(), ElementsAre("SetPortSpeed(-,Default,3,-,-,-)"));

    // Refused before anything is sent: a missing CableLength, a Mode without a value, and four
    // arguments of which two match nothing, although three with one such name passed above.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"Mode=Default"}, {"Mode=", "CableLength=1"}, {"Mode=Default", "CableLength=1", "a=1", "b=2"}})
        EXPECT_EQ(runByPath(action, arguments), 4U) << arguments.back();
    EXPECT_THAT(takeChanges(), IsEmpty());

    uint32_t code = 0;
    EXPECT_EQ(runByPath(action, {"Mode=Force", "CableLength=1"}, &code), 114U);
    EXPECT_EQ(code, 7U);
    // A failure to describe the parameters is passed on as it is, here ahead of any complaint
    // about the missing arguments.
    sim::failCalls({"QUNA_get_param_info"}, {.status = 11});
    EXPECT_EQ(runByPath(action, {}), 11U);
}

} // namespace
} // namespace rized::test
