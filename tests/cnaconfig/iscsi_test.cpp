// Discovery, targets, sessions, LUNs and the initiator, through the public entry points.
#include "cnaconfig/iscsi/luns.h"
#include "cnaconfig/iscsi/sessions.h"
#include "support/clock.h"
#include "support/host.h"
#include "support/lists.h"
#include "support/tree.h"

#include <rized/rized.h>

#include <cstring>

namespace rized::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Follows targets from discovery through login, sessions and LUNs to logout, and covers the
// initiator's own settings and statistics. The calls go through the public entry points to a
// simulated adapter, whose state is a tree below kInitiator. Tests prepare or break that tree
// directly, and then compare what the library returns with what the tree holds. Most start with
// addArray(), since sessions and LUNs exist only below a target, and some keep a session or a list
// from one call for the next.
const RM_IP_INFO kPortal = ipAddress("192.0.2.20", 3260);
// The first target added gets this path, which the tests use to reach behind the library.
const std::string kTarget0 = kInitiator + "/Target0";

// Marks both the name and the secret as valid. A test clears a mark to show that the value beside
// it is then not stored.
RM_AUTH_INFO oneWayChap(const char* name, const char* secret)
{
    RM_AUTH_INFO chap{.AuthenticationMethod = 1, .TargetCHAPNameValid = 1, .TargetSecretValid = 1};
    std::strcpy(chap.TargetCHAPName, name);
    std::strcpy(chap.TargetSecret, secret);
    return chap;
}

// Gives each test a fresh host with one adapter, and the name of its iSCSI function. addArray()
// adds the array target at a portal, without options or CHAP, and logs in if asked to.
class Iscsi : public testing::Test {
protected:
    Iscsi()
    {
        sim::installHost({{"adapters", adapters({"nerith"})}, {"daemons", {"quna2d"}}});
        setLogMode(0x80801);
        startLibrary();
        port = functionName(kInitiator);
    }

    RM_STATUS addArray(uint8_t logIn, const RM_IP_INFO& portal = kPortal) const
    {
        return LRM_iSCSI_AddTarget(port, logIn, kArrayTarget, &portal, nullptr, nullptr);
    }

    HBA_NAME port{};
};

TEST_F(Iscsi, FromDiscoveryThroughAChapLoginToLogout)
{
    ASSERT_EQ(LRM_iSCSI_AddSendTargetPortal(port, &kPortal, 0, nullptr, nullptr), 0U);
    ListOf<RM_ISCSI_TARGET_LIST> targets{2};
    ASSERT_EQ(LRM_iSCSI_GetTargets(port, 0, targets), 0U);
    // The count is the number of targets found; the limit of 128 is reported whatever room the
    // caller gave.
    ASSERT_EQ(std::pair(targets->count, targets->limit), std::pair(2U, 128U));
    EXPECT_STREQ(targets[1].TargetISCSIName, kVaultTarget);
    EXPECT_EQ(targets[1].flags, 0);

    const RM_AUTH_INFO wrong = oneWayChap("vault-user", "not-the-secret");
    const RM_AUTH_INFO right = oneWayChap("vault-user", "vault-secret-1");
    const RM_LOGIN_OPTIONS digests{.HeaderDigest = 1};
    EXPECT_EQ(LRM_iSCSI_TargetLogin(port, kVaultTarget, 0, nullptr, nullptr, &wrong), 206U);
    ASSERT_EQ(LRM_iSCSI_TargetLogin(port, kVaultTarget, 0, &kPortal, &digests, &right), 0U);
    ASSERT_EQ(LRM_iSCSI_GetTargets(port, 0, targets), 0U);
    // Checked as the raw byte 512 of the entry, so that a change of the struct's layout fails here
    // as well.
    EXPECT_EQ(bytesOf(targets[1])[512], 0xc0);

    ListOf<RM_SESSION_LIST> sessions{1};
    RM_SESSION_INFO info{};
    ASSERT_EQ(LRM_iSCSI_GetSessions(port, kVaultTarget, sessions), 0U);
    ASSERT_EQ(LRM_iSCSI_GetSessionInfo(port, kVaultTarget, &sessions[0], &info), 0U);
    EXPECT_EQ(info.Status, RM_SESSION_OPEN);
    EXPECT_EQ(info.TSIH, sessions[0].IdValue);
    EXPECT_EQ(addressText(info.Connection.DestinationAddress), "192.0.2.20 3260");
    EXPECT_EQ(info.Connection.LoginOptions.AuthenticationMethod, 1U);
    EXPECT_EQ(info.Connection.LoginOptions.HeaderDigest, 1);
    EXPECT_EQ(info.Connection.LoginOptions.DataDigest, 0);

    // The target cannot be removed while it has a session. The order is therefore logout first,
    // then removal, and a second logout finds no session.
    EXPECT_EQ(LRM_iSCSI_RemoveTarget(port, kVaultTarget), 115U);
    EXPECT_EQ(LRM_iSCSI_TargetLogout(port, kVaultTarget, &sessions[0]), 0U);
    EXPECT_EQ(LRM_iSCSI_TargetLogout(port, kVaultTarget, &sessions[0]), 108U);
    // Removal takes the name in capitals.
    EXPECT_EQ(LRM_iSCSI_RemoveTarget(port, "IQN.2026-01.EXAMPLE.STORAGE:VAULT"), 0U);

    EXPECT_THAT(logText(), HasSubstr("LRM_iSCSI_TargetLogin:"));
    EXPECT_THAT(logText(), Not(HasSubstr("vault-secret-1")));
}

TEST_F(Iscsi, PortalsOnOneAddressAreToldApartByTheirPort)
{
    const RM_IP_INFO second = ipAddress("192.0.2.20", 3261);
    const RM_AUTH_INFO chap = oneWayChap("user", "a-secret-of-twenty-c");
    ASSERT_EQ(LRM_iSCSI_AddSendTargetPortal(port, &kPortal, 0, nullptr, nullptr), 0U);
    EXPECT_EQ(LRM_iSCSI_AddSendTargetPortal(port, &kPortal, 0, nullptr, nullptr), 120U);
    // Only the discovery fails. The portal itself stays, with its CHAP settings, as the read of
    // its properties below shows.
    refuseAction("DiscoverTargets", 1);
    EXPECT_EQ(LRM_iSCSI_AddSendTargetPortal(port, &second, 0, nullptr, &chap), 116U);

    RM_SEND_TARGET_PORTAL_PROPERTIES properties{};
    ASSERT_EQ(LRM_iSCSI_GetSendTargetPortalProperties(port, &kPortal, &properties), 0U);
    EXPECT_EQ(properties.Authentication.AuthenticationMethod, 0U);
    ASSERT_EQ(LRM_iSCSI_GetSendTargetPortalProperties(port, &second, &properties), 0U);
    // The 20 characters given are cut to the first 16.
    EXPECT_STREQ(properties.Authentication.TargetSecret, "a-secret-of-twen");

    ListOf<RM_SEND_TARGET_PORTAL_LIST> portals{1};
    EXPECT_EQ(LRM_iSCSI_GetSendTargetPortals(port, portals), 7U);
    // The count came back as 2, the number needed, and is put back to the room of 1 for the next
    // call.
    EXPECT_EQ(std::exchange(portals->count, 1), 2U);
    // While both portals exist, the port decides which one goes: 3260 is left.
    EXPECT_EQ(LRM_iSCSI_RemoveSendTargetPortal(port, &second), 0U);
    EXPECT_EQ(LRM_iSCSI_GetSendTargetPortals(port, portals), 0U);
    EXPECT_EQ(addressText(portals[0]), "192.0.2.20 3260");

    // Only the getter insists on the port.
    EXPECT_EQ(LRM_iSCSI_GetSendTargetPortalProperties(port, &second, &properties), 108U);
    EXPECT_EQ(LRM_iSCSI_SetSendTargetPortalProperties(port, &second, &properties), 0U);
    // The portal left is on 3260, yet 3261 removes it, since its address matches and no other
    // portal fits better. After that there is nothing to remove.
    EXPECT_EQ(LRM_iSCSI_RemoveSendTargetPortal(port, &second), 0U);
    EXPECT_EQ(LRM_iSCSI_RemoveSendTargetPortal(port, &second), 1U);
}

TEST_F(Iscsi, AddingAKnownTargetAddsItsPortal)
{
    ASSERT_EQ(addArray(0), 0U);
    EXPECT_EQ(addArray(0), 120U);
    // The login fails after the new portal has been added, so the target has two portals from here
    // on.
    refuseAction("Login", 24);
    EXPECT_EQ(addArray(1, ipAddress("2001:db8::20", 3260)), 98U);

    ListOf<RM_TARGET_PORTAL_LIST> one{1};
    // With too little room the call returns 7 and the number needed, but the entry that fits is
    // still filled in.
    EXPECT_EQ(LRM_iSCSI_GetTargetPortals(port, kArrayTarget, one), 7U);
    EXPECT_EQ(one->count, 2U);
    EXPECT_EQ(addressText(one[0].Address), "192.0.2.20 3260");
    ListOf<RM_TARGET_PORTAL_LIST> all{5};
    EXPECT_EQ(LRM_iSCSI_GetTargetPortals(port, kArrayTarget, all), 0U);
    EXPECT_EQ(all->count, 2U);
    EXPECT_EQ(addressText(all[1].Address), "2001:db8::20 3260");
}

TEST_F(Iscsi, ATargetWhoseTagIsNotReportedIsFoundByName)
{
    ASSERT_EQ(addArray(0), 0U);
    // The action succeeds but reports the tag 0, so the login that follows has to find the target
    // by its name. The new session proves that it did.
    answerAction("AddTarget", 0, 0);
    EXPECT_EQ(addArray(1), 0U);
    EXPECT_TRUE(treeHas(kTarget0 + "/Session0"));
}

TEST_F(Iscsi, TargetSettingsReadBack)
{
    ASSERT_EQ(addArray(0), 0U);
    // One second above the maximum of 3600.
    RM_ISCSI_TARGET_INFO info{.ETO = 3601};
    EXPECT_EQ(LRM_iSCSI_SetTargetProperties(port, kArrayTarget, &info), 107U);
    info.ETO = 45;
    // Here the spelling of the name counts, unlike in LRM_iSCSI_RemoveTarget().
    EXPECT_EQ(LRM_iSCSI_SetTargetProperties(port, "IQN.2026-01.example.storage:array0", &info), 108U);
    EXPECT_EQ(LRM_iSCSI_SetTargetProperties(port, kArrayTarget, &info), 0U);
    info = {};
    EXPECT_EQ(LRM_iSCSI_GetTargetProperties(port, kArrayTarget, &info), 0U);
    EXPECT_EQ(std::tuple(info.ETO, info.ETOMax, info.ETOValid, info.PortalCount), std::tuple(45, 3600, 1, 1));
    // A value that is not available clears the maximum and the valid mark. The 45 is left over
    // from the call before, so a caller must look at ETOValid first.
    setTreeValue(kTarget0 + "/ETO", "N/A");
    EXPECT_EQ(LRM_iSCSI_GetTargetProperties(port, kArrayTarget, &info), 0U);
    EXPECT_EQ(std::tuple(info.ETO, info.ETOMax, info.ETOValid), std::tuple(45, 0, 0));

    RM_AUTH_INFO chap = oneWayChap("first", "twelve-chars");
    ASSERT_EQ(LRM_iSCSI_SetTargetLoginAuthProperties(port, kArrayTarget, &chap, nullptr), 0U);
    chap = oneWayChap("second", "not-marked-valid");
    // The new name is stored, but the secret is not marked and the old one stays. As chap is
    // passed to the getter without a reset, "twelve-chars" must really have been read.
    chap.TargetSecretValid = 0;
    RM_LOGIN_OPTIONS options{.ImmediateData = 1, .DataDigest = 1};
    ASSERT_EQ(LRM_iSCSI_SetTargetLoginAuthProperties(port, kArrayTarget, &chap, &options), 0U);
    // The options are cleared just before the call, so that the values set above cannot pass for
    // the ones read.
    ASSERT_EQ(LRM_iSCSI_GetTargetLoginAuthProperties(port, kArrayTarget, &chap, &(options = {})), 0U);
    EXPECT_STREQ(chap.TargetCHAPName, "second");
    EXPECT_STREQ(chap.TargetSecret, "twelve-chars");
    EXPECT_THAT(bytesOf(options).subspan(1), testing::ElementsAre(1, 0, 1));
}

TEST_F(Iscsi, SessionsWithoutATsihAreNamedByTheirWholeAddress)
{
    ASSERT_EQ(addArray(0), 0U);
    // Both sessions have the TSIH 0 and the same qualifier, and their addresses differ in the last
    // byte alone. A comparison of the first four bytes, enough for IPv4, would end the wrong
    // session.
    for (const char* address : {"2001:db8::20", "2001:db8::21"}) {
        addTreeInstance(
            kTarget0, "Session",
            {{"SessionTSIH", "0"}, {"ISIDQualifier", "5"}, {"Connection0", {{"DestinationIPAddress", address}}}});
    }

    ListOf<RM_SESSION_LIST> sessions{2};
    ASSERT_EQ(LRM_iSCSI_GetSessions(port, kArrayTarget, sessions), 0U);
    EXPECT_EQ(sessions[1].IdKind, 1);
    EXPECT_THAT(addressText(sessions[1].TargetAddress), testing::StartsWith("2001:db8::21"));
    EXPECT_EQ(LRM_iSCSI_TargetLogout(port, kArrayTarget, &sessions[1]), 0U);
    EXPECT_TRUE(treeHas(kTarget0 + "/Session0"));
    EXPECT_FALSE(treeHas(kTarget0 + "/Session1"));

    // An identifier of zeros must not match the sessions whose TSIH is 0.
    const RM_ISCSI_SESSION_ID noTsih{};
    EXPECT_EQ(LRM_iSCSI_TargetLogout(port, kArrayTarget, &noTsih), 108U);

    // The qualifier 0 is now taken, so the next free one is 1.
    addTreeInstance(kTarget0, "Session", {{"ISIDQualifier", "0"}});
    uint32_t qualifier = 99;
    EXPECT_EQ(iSCSI_generateISIDQualifier(kArrayTarget, qualifier), 0U);
    EXPECT_EQ(qualifier, 1U);
}

TEST_F(Iscsi, BootSessions)
{
    ASSERT_EQ(addArray(1), 0U);
    ListOf<RM_SESSION_LIST> sessions{1};
    ASSERT_EQ(LRM_iSCSI_GetSessions(port, kArrayTarget, sessions), 0U);
    // Reads the state anew at each use. It looks at the port as a whole, not at one session.
    const auto boots = [&] {
        bool enabled = false;
        EXPECT_EQ(CRM_iSCSI_isBootEnabled(port, enabled), 0U);
        return enabled;
    };

    EXPECT_FALSE(boots());
    EXPECT_EQ(LRM_iSCSI_SetBootSession(port, kArrayTarget, &sessions[0], 1), 0U);
    EXPECT_TRUE(boots());
    // The adapter's refusal 125 is passed on as 146, a status of its own for a boot session.
    refuseAction("Logout", 125);
    EXPECT_EQ(LRM_iSCSI_TargetLogout(port, kArrayTarget, &sessions[0]), 146U);

    // A flag that cannot be read as a number still counts as enabled, and switching it off then
    // fails.
    setTreeValue(kTarget0 + "/Session0/iSCSIBoot", "n/a");
    EXPECT_TRUE(boots());
    EXPECT_EQ(LRM_iSCSI_SetBootSession(port, kArrayTarget, &sessions[0], 0), 2U);
}

TEST_F(Iscsi, LunsAreListedPatiently)
{
    ASSERT_EQ(addArray(1), 0U);
    // A LUN is read five times at most, and each failed read, the last included, is followed by a rescan and 1.5 s.
    // The list itself is rescanned once before it is read.
    const struct {
        // With four failures the fifth read succeeds: four rescans and the first make 5, and four
        // waits of 1.5 s make 6 s. With five, no read is left, which gives 114 after 6 rescans and
        // 7.5 s.
        unsigned failures;
        RM_STATUS status;
        long rescans;
        clock::Duration slept;
    } cases[] = {{1, 0, 2, 1500ms}, {4, 0, 5, 6s}, {5, 114, 6, 7500ms}};
    ListOf<RM_LUN_LIST> luns{3};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.failures);
        sim::clearFaults();
        sim::clearJournal();
        sim::failCalls({"QUNA_get_property_val", {{"name", "LUNType"}}},
                       {.times = row.failures, .reply = {{"code", 1}}});
        // The clock is not reset between rows, so the difference is compared.
        const auto before = sleptSoFar();
        EXPECT_EQ(LRM_iSCSI_GetLuns(port, kArrayTarget, luns), row.status);
        EXPECT_EQ(sleptSoFar() - before, row.slept);
        EXPECT_EQ(std::ranges::count(treeChanges(), "RescanLUNs()"), row.rescans);
    }
    EXPECT_EQ(std::tuple(luns[0].LUNNumber, luns[1].LUNNumber, luns[2].LUNNumber), std::tuple(0, 1, 300));

    RM_LUN_PROPS properties{};
    // LUNs are found by number, not by place: 300 is the third, LUN2 in the tree, and the number 2
    // does not exist.
    EXPECT_EQ(LRM_iSCSI_GetLunProperties(port, kArrayTarget, 300, &properties), 0U);
    EXPECT_EQ(properties.LUNSerialNumber, treeValue(kTarget0 + "/LUN2/LUNSerialNumber"));
    EXPECT_EQ(LRM_iSCSI_GetLunProperties(port, kArrayTarget, 2, &properties), 108U);

    // The last two bytes are swapped and the top two bits dropped: 1240 becomes 0x4012 and then
    // 0x12, while C012 becomes 0x12C0, which has neither bit set. A text one digit short gives 0.
    EXPECT_EQ(iSCSI_LunStrToLunNum("0000000000001240"), 0x12U);
    EXPECT_EQ(iSCSI_LunStrToLunNum("000000000000C012"), 0x12c0U);
    EXPECT_EQ(iSCSI_LunStrToLunNum("000000000000100"), 0U);
}

TEST_F(Iscsi, TheInitiatorIsWrittenOnlyWhereItDiffers)
{
    RM_INITIATOR_PROPERTIES properties{};
    RM_INITIATOR_DEFAULT_LOGIN_OPTIONS defaults{};
    ASSERT_EQ(LRM_iSCSI_GetInitiatorProperties(port, &properties, &defaults), 0U);
    EXPECT_EQ(std::to_string(defaults.MaxBurstLength),
              treeValue(kInitiator + "/InitiatorDefaultLoginOptions/MaxBurstLength"));

    properties.Authentication = oneWayChap("user", "the-first-secret");
    std::strcpy(properties.InitiatoriSCSIName, "iqn.2026-12.example:host");
    ASSERT_EQ(LRM_iSCSI_SetInitiatorProperties(port, &properties), 0U);

    // The adapter presents the target's name and secret in one-way CHAP, so a change of them must reach it.
    properties.Authentication = oneWayChap("user", "a-second-secret");
    ASSERT_EQ(LRM_iSCSI_SetInitiatorProperties(port, &properties), 0U);
    // Cleared before the read, so that the name and secret must come from the adapter.
    ASSERT_EQ(LRM_iSCSI_GetInitiatorProperties(port, &(properties = {}), &defaults), 0U);
    EXPECT_STREQ(properties.InitiatoriSCSIName, "iqn.2026-12.example:host");
    EXPECT_STREQ(properties.Authentication.TargetSecret, "a-second-secret");

    // From here on nothing may be written: the first call passes back what was read, and the
    // second is refused for the underscore in its name.
    sim::clearJournal();
    EXPECT_EQ(LRM_iSCSI_SetInitiatorProperties(port, &properties), 0U);
    std::strcpy(properties.InitiatoriSCSIName, "iqn.under_score");
    EXPECT_EQ(LRM_iSCSI_SetInitiatorProperties(port, &properties), 1U);
    EXPECT_THAT(treeChanges(), testing::IsEmpty());
    // Both secrets used above end in this text, so one search covers them.
    EXPECT_THAT(logText(), Not(HasSubstr("-secret")));
}

TEST_F(Iscsi, StatisticsAndWrongPorts)
{
    fillTree(kInitiator + "/iSCSIStatistics", {{"LoginFailures", "7"}, {"LastTgtFailureName", std::string(250, 'x')}});
    RM_PORT_STATISTICS statistics{};
    ASSERT_EQ(LRM_iSCSI_GetPortStatistics(port, &statistics), 0U);
    EXPECT_EQ(statistics.LoginFailures, 7U);
    // Of the 250 characters in the tree, the field holds 223.
    EXPECT_EQ(statistics.LastTgtFailureName, std::string(223, 'x'));

    EXPECT_EQ(LRM_iSCSI_GetPortStatistics(functionName(kNic), &statistics), 106U);
    EXPECT_EQ(LRM_iSCSI_GetPortStatistics(portName(0), &statistics), 106U);
    EXPECT_EQ(LRM_iSCSI_GetPortStatistics(port, nullptr), 4U);
    // Comes last, as the tree cannot be read once its daemon is gone.
    stopTreeDaemon();
    EXPECT_EQ(LRM_iSCSI_GetPortStatistics(port, &statistics), 114U);
}

} // namespace
} // namespace rized::test
