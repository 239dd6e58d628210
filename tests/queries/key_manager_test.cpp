// The pass-through to the key-manager client library, which is really loaded.
#include "core/locations.h"
#include "queries/key_manager/client.h"
#include "support/files.h"
#include "support/host.h"

#include <rized/key_manager.h>

#include <filesystem>

namespace rized::test {
namespace {

using testing::ElementsAre;
using testing::StrEq;

// Drives the key-manager functions through a loaded client library and compares statuses,
// filled-in records, the journal of library calls and the simulated state. loadClient comes first
// wherever a working client is needed, since calls without one give 501; stateOf then shows what a
// call changed. A failure inside the library gives 500 and is latched, after which other calls
// return its negative code, such as this one, until a load or close clears it. A test that
// provokes a failure therefore has to reload before it can go on.
constexpr auto kTooSmall = static_cast<RM_STATUS>(-10017);

void loadClient()
{
    startOn({{"extends", "key-manager"}, {"adapters", Json::array()}});
    ASSERT_EQ(RM_LoadTvnSecLibrary(), 0U);
    // Loading makes library calls of its own, which would spoil the tests that count calls or look
    // at the first one.
    sim::clearJournal();
}

Json stateOf(const std::string& pointer)
{
    return sim::get("key-manager", pointer);
}

// The client library opens a name that it is given itself, as root: a name parameter takes root's private name alone,
// and no caller's text in any form. These hold when this file compiles.
template <typename Parameter, typename Argument>
constexpr bool kPassesAs = requires(const Argument& argument)
{
    // An argument that does not fit makes the requirement false instead of stopping the build, so
    // refusals can be asserted as well as matches. Taking the argument by reference keeps an array
    // an array.
    passedOn<Parameter>(argument);
};
static_assert(kPassesAs<const char*, PrivateName>);
static_assert(!kPassesAs<const char*, const char*> && !kPassesAs<const char*, char*> &&
              !kPassesAs<const char*, char[8]> && !kPassesAs<const char*, const char[8]> &&
              !kPassesAs<const char*, std::string>);
static_assert(kPassesAs<char*, char*> && !kPassesAs<char*, PrivateName>, "room to be filled in is no name");

TEST(KeyManager, NothingWorksWithoutTheLibraryOrItsEntryPoint)
{
    startOn("empty");
    EXPECT_EQ(RM_LoadTvnSecLibrary(), 1U);
    // The failed load is remembered, so a later call reports 501 and the error string gives the
    // reason.
    EXPECT_EQ(LRM_SetCryptoParams(13), 501U);
    EXPECT_STREQ(LRM_GetTvnSecErrorString(), "TvnSec library load failed");
    EXPECT_EQ(RM_CloseTvnSecLibrary(), 0U);

    // This library exists and loads, but lacks the client's entry points. The load therefore
    // succeeds, and the failure comes with the first call that needs one.
    std::filesystem::create_symlink(sim::buildPath("lib/libsimhba.so"), "/usr/local/lib/libmgmtClient.so");
    EXPECT_EQ(RM_LoadTvnSecLibrary(), 0U);
    EXPECT_EQ(LRM_ShredELun("mail"), 501U);
}

TEST(KeyManager, AFailureIsLatchedUntilTheNextLoadOrClose)
{
    loadClient();
    uint32_t count = 1;
    uint32_t mode = 0;
    EXPECT_EQ(LRM_ProvisionELun("absent"), 500U);
    EXPECT_STREQ(LRM_GetTvnSecErrorString(), "No such object");
    // The code of the failure before, returned without a new call, which is why count is still 1.
    EXPECT_EQ(LRM_ListCryptoParams(&count, &mode), static_cast<RM_STATUS>(-10002));
    EXPECT_EQ(count, 1U);
    EXPECT_EQ(RM_CloseTvnSecLibrary(), 0U);

    // A list that is too short gets a status of its own, 7, and the count that is needed, 3. The
    // library's code for it is latched all the same, as the next call shows.
    EXPECT_EQ(LRM_ListCryptoParams(&count, &mode), 7U);
    EXPECT_EQ(count, 3U);
    EXPECT_EQ(LRM_GetCryptoParams(&mode), kTooSmall);
    std::array<uint32_t, 3> modes{};
    // The injected failure proves that the second list call really reaches the library and is not
    // answered from the latch.
    sim::failCalls({"TvnSec_ListSupportedCryptoParameters"});
    EXPECT_EQ(LRM_ListCryptoParams(&count, modes.data()), 500U) << "a list gets past a list that was too short";
    EXPECT_EQ(count, 0U);

    // A failing initialization does not fail the load. It is latched and comes out at the next
    // call, until another load succeeds.
    sim::failCalls({"TvnSec_LibraryInitialize"}, {.status = -10016});
    EXPECT_EQ(RM_LoadTvnSecLibrary(), 0U);
    EXPECT_EQ(LRM_GetCryptoParams(nullptr), static_cast<RM_STATUS>(-10016));
    EXPECT_STREQ(LRM_GetTvnSecErrorString(), "TvnSec library initialization failed.");
    EXPECT_EQ(RM_LoadTvnSecLibrary(), 0U);
    EXPECT_EQ(LRM_GetCryptoParams(&mode), 0U);
}

TEST(KeyManager, BadArgumentsNeverReachTheLibrary)
{
    loadClient();
    // One character more than a name may have, as its terminator needs a place among the 128. The
    // key below is one too long for 1024 in the same way.
    const std::string longName(128, 'n');
    const std::string longKey(1024, 'k');
    uint32_t one = 1;
    uint32_t none = 0;
    RM_ELUN_INFO info{};
    RM_ELUN_MIGRATION migration{};
    RM_SERVER_KEY_ATTRIBUTE attribute{};
    std::array<char, 1024> text{};

    // The calls are made while the array is built, and each has to give 21, whether for a null, an
    // empty or overlong name, or a number out of range. Crypto mode 13 is the first one past the
    // valid 0 to 12.
    EXPECT_THAT((std::array{
                    LRM_ShredELun(longName.c_str()),
                    LRM_ShredELun(""),
                    LRM_StartELunMigration(nullptr),
                    LRM_AssociateELun(longName.c_str(), "file"),
                    LRM_AssociateELun(nullptr, ""),
                    LRM_ExportELunAssociation("mail", nullptr),
                    LRM_GetELunInformation("mail", &info),
                    LRM_GetELunInformation("mail", nullptr),
                    LRM_GetELunMigrationStatus(longName.c_str(), &one, &migration),
                    LRM_GetELunMigrationStatus(nullptr, &none, &migration),
                    LRM_ListELuns(&one, nullptr),
                    LRM_ListServerKeyAttributes("", &one, &attribute),
                    LRM_ListServerKeyAttributes(longKey.c_str(), &one, &attribute),
                    LRM_ListServerKeyAttributes("master", nullptr, &attribute),
                    LRM_SetSoftwareEncryption("enc-adapter-0", 2),
                    LRM_SetSoftwareEncryption(longKey.c_str(), 1),
                    LRM_SelectKeyManagerClient(std::string(80, 'c').c_str()),
                    LRM_SelectKeyManagerClient(nullptr),
                    LRM_SetCryptoParams(13),
                    LRM_CreateServerKey(192, text.data()),
                    LRM_CreateServerKey(512, nullptr),
                    LRM_GetTvnSecInfo(text.data(), nullptr),
                    LRM_GetKeyManagerVersion(nullptr),
                    LRM_ApplyPolicy(""),
                }),
                testing::Each(21U));
    // A refused argument must not leave a latched failure either, and the missing library calls
    // show that none could arise.
    EXPECT_EQ(sim::countCalls(), 0U);

    // The longest valid name, 127 characters, gets through uncut. The 500 comes from the library,
    // which has no such LUN.
    EXPECT_EQ(LRM_ShredELun(longName.substr(1).c_str()), 500U);
    EXPECT_EQ(sim::journal().at(0).at("name"), longName.substr(1));
}

TEST(KeyManager, AdaptersAndLuns)
{
    loadClient();
    std::array<RM_EADAPTER, 3> adapters{};
    uint32_t count = adapters.size();
    EXPECT_EQ(LRM_ListEAdapters(&count, adapters.data()), 0U);
    EXPECT_EQ(count, 2U);
    EXPECT_THAT(adapters[1], testing::FieldsAre(StrEq("enc-adapter-1"), 9U, StrEq("Encrypting adapter in slot 3")));
    EXPECT_EQ(LRM_SetSoftwareEncryption(adapters[1].id, 1), 0U);
    EXPECT_EQ(stateOf("/adapters/1/software"), true);

    // A name longer than the caller's record is cut to 127 characters and a terminator, and does
    // not run into the next record.
    sim::set("key-manager", "/luns/" + std::string(200, 'z'), Json::object());
    RM_ELUN_NAME names[4];
    count = 4;
    EXPECT_EQ(LRM_ListELuns(&count, names), 0U);
    EXPECT_THAT(names, ElementsAre(StrEq("finance"), StrEq("mail"), StrEq("scratch"), StrEq(std::string(127, 'z'))));

    // Joined by OR, the statuses give 0 only if every one of them is 0.
    EXPECT_EQ(LRM_ProvisionELun("scratch") | LRM_UnprovisionELun("mail") | LRM_ShredELun("finance"), 0U);
    EXPECT_THAT(
        (std::array{stateOf("/luns/scratch/state"), stateOf("/luns/mail/state"), stateOf("/luns/finance/state")}),
        ElementsAre("provisioned", "available", "shredded"));

    putFile("all", "for all");
    putFile("one", "for one");
    // An empty name associates the file with all LUNs. mail has a file of its own that wins over
    // it, while scratch falls back to the one for all.
    EXPECT_EQ(LRM_AssociateELun("", "all") | LRM_AssociateELun("mail", "one"), 0U);
    EXPECT_EQ(LRM_ExportELunAssociation("mail", "./a") | LRM_ExportELunAssociation("scratch", "./b"), 0U);
    EXPECT_EQ(fileText("a") + ", " + fileText("b"), "for one, for all");
}

TEST(KeyManager, LunInformationIsAListOfItsOwn)
{
    loadClient();
    struct {
        // RM_ELUN_INFO ends in its first entry, and further entries follow it in memory, so the
        // array behind it is the room for them. The 77 marks an entry that must not be written.
        RM_ELUN_INFO info{.entryCount = 1};
        std::array<RM_ELUN_INFO_ENTRY, 2> more{{{}, {.firstValue = 77}}};
    } room;
    // Room for 1 entry where 2 exist: the count comes back as 2.
    EXPECT_EQ(LRM_GetELunInformation("finance", &room.info), 7U);
    EXPECT_EQ(room.info.entryCount, 2U);

    room.info.entryCount = 3;
    EXPECT_EQ(LRM_GetELunInformation("finance", &room.info), 0U);
    EXPECT_THAT(room.info, testing::FieldsAre(0x10210U, StrEq("provisioned"), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8), 2U,
                                              testing::_));
    EXPECT_THAT(room.more[0], testing::FieldsAre(0x100000000U, 4096U, StrEq("extent-1")));
    // Three entries were offered and two filled, so the third keeps its mark.
    EXPECT_EQ(room.more[1].firstValue, 77U);
}

TEST(KeyManager, EveryCryptoModeReadsBackAsItself)
{
    loadClient();
    uint32_t mode = 0;
    for (uint32_t wanted = 0; wanted < 13; ++wanted) {
        EXPECT_EQ(LRM_SetCryptoParams(wanted) | LRM_GetCryptoParams(&mode), 0U);
        EXPECT_EQ(mode, wanted);
    }
    // The loop ends with mode 12, so this is the word that mode 12 is stored as.
    EXPECT_EQ(stateOf("/cryptoWord"), 0x02010140);

    sim::patch("key-manager", {{"cryptoWord", 0x777}, {"cryptoWords", {0x777, 0x07010220, 0x01010210}}});
    // The word 0x777 stands for no known mode, so the call gives 28 and leaves mode at the 12 from
    // the loop.
    EXPECT_EQ(LRM_GetCryptoParams(&mode), 28U);
    EXPECT_EQ(mode, 12U);
    std::array<uint32_t, 3> modes{99, 99, 99};
    uint32_t count = modes.size();
    EXPECT_EQ(LRM_ListCryptoParams(&count, modes.data()), 0U);
    EXPECT_EQ(count, 2U);
    // The unknown word is left out of the list and the count; the two known ones move up and the
    // third place stays 99.
    EXPECT_THAT(modes, ElementsAre(2, 3, 99));
}

TEST(KeyManager, ClientsAndPolicies)
{
    loadClient();
    RM_KEY_MANAGER_CLIENT_NAME clients[2];
    uint32_t count = 2;
    EXPECT_EQ(LRM_ListKeyManagerClients(&count, clients), 0U);
    EXPECT_EQ(LRM_SelectKeyManagerClient(clients[1]) | LRM_GetSelectedKeyManagerClient(clients[0]), 0U);
    EXPECT_STREQ(clients[0], "kmip");
    EXPECT_EQ(LRM_InitializeKeyManagerClient(), 0U);
    EXPECT_EQ(stateOf("/clientInitialized"), true);

    putFile("parameters", "port=1");
    putFile("policy", "rotate=daily");
    EXPECT_EQ(LRM_ConfigureKeyManagerClient("parameters") | LRM_ApplyPolicy("policy"), 0U);
    EXPECT_EQ(LRM_GetKeyManagerClientParamsFile("./a") | LRM_GetPolicyFile("./b"), 0U);
    EXPECT_EQ(fileText("a") + ", " + fileText("b"), "port=1, rotate=daily");

    std::array<char, RM_TVNSEC_INFO_SIZE> text{};
    std::array<uint32_t, 3> values{};
    EXPECT_EQ(LRM_GetKeyManagerVersion(text.data()), 0U);
    EXPECT_STREQ(text.data(), "3.1.4");
    EXPECT_EQ(LRM_GetTvnSecInfo(text.data(), values.data()), 0U);
    EXPECT_STREQ(text.data(), "Simulated key-manager client");
    EXPECT_THAT(values, ElementsAre(3, 1, 4));
}

TEST(KeyManager, ServerKeys)
{
    loadClient();
    std::array<char, RM_SERVER_KEY_NAME_SIZE> made{};
    putFile("key", "imported");
    EXPECT_EQ(LRM_CreateServerKey(512, made.data()), 0U);
    EXPECT_EQ(LRM_InstallServerKeys("key"), 0U);

    // The caller's reserved field has to come back as it was, so it starts with a value other than
    // 0.
    std::array<RM_SERVER_KEY, 3> keys{{{.reserved = 5}}};
    uint32_t count = keys.size();
    EXPECT_EQ(LRM_ListServerKeys(&count, keys.data()), 0U);
    EXPECT_THAT(keys[0], testing::FieldsAre(5U, StrEq("imported")));
    // The name that the library made up for the new key is the one the list shows.
    EXPECT_STREQ(keys[1].name, made.data());

    RM_SERVER_KEY_ATTRIBUTE attribute{.reserved1 = 6, .reserved2 = 7};
    count = 1;
    EXPECT_EQ(LRM_ListServerKeyAttributes(made.data(), &count, &attribute), 0U);
    EXPECT_THAT(attribute, testing::FieldsAre(6U, StrEq("bits"), 7U, StrEq("512")));
}

TEST(KeyManager, Migrations)
{
    loadClient();
    std::array<RM_ELUN_MIGRATION, 2> list{};
    const auto listed = [&](const char* name) {
        // The count goes in as the room for 2 records and comes back as the number filled in.
        uint32_t count = list.size();
        EXPECT_EQ(LRM_GetELunMigrationStatus(name, &count, list.data()), 0U);
        return count;
    };
    EXPECT_EQ(LRM_StartELunMigration("finance"), 0U);
    EXPECT_EQ(LRM_StartELunMigration("mail"), 0U);
    EXPECT_EQ(LRM_PauseELunMigration("mail"), 0U);
    EXPECT_EQ(listed(""), 2U);
    EXPECT_EQ(listed("mail"), 1U);
    // Asked for by name, mail stands in the first record, where the full list need not have it.
    EXPECT_THAT(list[0],
                testing::FieldsAre(StrEq("mail"), 2U, 2U, 0x300000003U, 0x400000004U, 5U, 6U, testing::_, testing::_));
    // The last two fields are compared as raw bytes, which also fixes their order in memory.
    EXPECT_THAT(bytesOf(list[0]).last(16), testing::ElementsAreArray(hex("1112131415161718 2122232425262728")));

    EXPECT_EQ(LRM_ResumeELunMigration("mail"), 0U);
    EXPECT_EQ(LRM_StopELunMigration("finance"), 0U);
    // A null name lists every migration, as an empty one does. The stopped one is gone, so only
    // mail's is left.
    EXPECT_EQ(listed(nullptr), 1U);
    EXPECT_EQ(list[0].firstValue, 1U);
}

TEST(KeyManager, TracesEachCallThatItMakes)
{
    sim::installHost({{"extends", "key-manager"}, {"adapters", Json::array()}});
    setLogMode(0x100000);
    startLibrary();
    ASSERT_EQ(RM_LoadTvnSecLibrary(), 0U);
    // Loading has already written to the log, so only what follows this point is compared.
    const size_t logged = logText().size();
    // Only the second call leaves a trace: the empty name is refused before the library, "missing"
    // fails inside it, and "latched" is answered from that failure without a call.
    LRM_ApplyPolicy("");
    LRM_ApplyPolicy("missing");
    LRM_ApplyPolicy("latched");
    EXPECT_EQ(logText().substr(logged), "\nCalling TvnSec_ApplyPolicies: eStatus=-10004");
}

} // namespace
} // namespace rized::test
