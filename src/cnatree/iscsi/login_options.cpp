// Reading and writing the options. CHAP secrets are checked for length before the adapter sees them, and the settings
// that a caller leaves empty are sent back as they were.
#include "cnatree/iscsi/login_options.h"

#include "base/text.h"
#include "cnatree/properties.h"

namespace rized {
namespace {

constexpr size_t kSecretSize = 20;
constexpr size_t kShortestSecret = 12;
constexpr size_t kLongestSecret = 16;

TreeGroup loginOptionsOf(QunaTag node, MalLoginOwner owner)
{
    constexpr std::array kPrefixes{"Initiator", "InitiatorDefault", "SendTargetPortal", "Target"};
    return TreeGroup{node}.group(std::string{kPrefixes[static_cast<size_t>(owner)]} + "LoginOptions");
}

RM_STATUS writeLoginOptions(QunaTag node, MalLoginOwner owner, const MalLoginOptions& options)
{
    const TreeGroup group = loginOptionsOf(node, owner);
    RM_STATUS status = group.status();
    const auto writeIfGiven = [&](std::string_view name, const std::string& value) {
        if (status == RM_STATUS_OK && !value.empty())
            status = group.write(name, value);
    };
    writeIfGiven("DataDigest", options.DataDigest);
    writeIfGiven("HeaderDigest", options.HeaderDigest);
    writeIfGiven("ImmediateData", options.ImmediateData);
    if (status != RM_STATUS_OK || options.InitialR2T.empty())
        return status;

    // An adapter may refuse to change this one, which is no reason to fail the others.
    QunaTag property = 0;
    status = group.findProperty("InitialR2T", property);
    if (status == RM_STATUS_OK)
        MAL_set_property_val(group.tag(), property, options.InitialR2T);
    return status;
}

bool isValidSecret(std::string_view secret)
{
    return secret.empty() || (secret.size() >= kShortestSecret && secret.size() <= kLongestSecret);
}

bool isValidChap(const MalAuthentication& chap)
{
    if (equalsIgnoringCase(chap.AuthenticationMethod, "One-Way CHAP"))
        return isValidSecret(chap.TargetSecret);
    return equalsIgnoringCase(chap.AuthenticationMethod, "Mutual CHAP") && isValidSecret(chap.TargetSecret) &&
           isValidSecret(chap.InitiatorSecret);
}

// The action replaces all five settings, so those that are to be kept are read and sent back.
RM_STATUS MAL_ConfigureCHAP(const TreeGroup& group, const MalAuthentication& wanted)
{
    if (!isValidChap(wanted))
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    MalAuthentication current;
    if (const RM_STATUS status = MAL_GetGroup_Authentication(group.tag(), current); status != RM_STATUS_OK)
        return status;

    const auto slot = [&](std::string MalAuthentication::*field, size_t size = QUNA_TEXT_SIZE) -> std::string {
        const std::string& value = (wanted.*field).empty() ? current.*field : wanted.*field;
        return value.empty() ? kOmitted : value.substr(0, size - 1);
    };
    return group.action("ConfigureCHAP")
        .run({
            slot(&MalAuthentication::AuthenticationMethod),
            slot(&MalAuthentication::InitiatorCHAPName),
            slot(&MalAuthentication::InitiatorSecret, kSecretSize),
            slot(&MalAuthentication::TargetCHAPName),
            slot(&MalAuthentication::TargetSecret, kSecretSize),
        });
}

RM_STATUS MAL_DeleteCHAP(const TreeGroup& group)
{
    return group.action("DeleteCHAP").run({kOmitted});
}

RM_STATUS writeAuthentication(QunaTag node, MalLoginOwner owner, const MalAuthentication& wanted)
{
    const TreeGroup group = loginOptionsOf(node, owner).group("Authentication");
    if (!group)
        return group.status();
    return equalsIgnoringCase(wanted.AuthenticationMethod, "None") ? MAL_DeleteCHAP(group)
                                                                   : MAL_ConfigureCHAP(group, wanted);
}

} // namespace

RM_STATUS MAL_GetGroup_LoginOptions(QunaTag node, MalLoginOwner owner, MalLoginOptions& options)
{
    return TableReader{loginOptionsOf(node, owner)}
        .texts({
            {"DataDigest", options.DataDigest, 32},
            {"HeaderDigest", options.HeaderDigest, 32},
            {"ImmediateData", options.ImmediateData, 16},
            {"InitialR2T", options.InitialR2T, 16},
        })
        .status();
}

RM_STATUS MAL_GetGroup_Authentication(QunaTag authenticationGroup, MalAuthentication& authentication)
{
    const MalPropertyRows<std::string> rows = {
        {"AuthenticationMethod", authentication.AuthenticationMethod},
        {"InitiatorCHAPName", authentication.InitiatorCHAPName},
        {"InitiatorSecret", authentication.InitiatorSecret, kSecretSize},
        {"TargetCHAPName", authentication.TargetCHAPName},
        {"TargetSecret", authentication.TargetSecret, kSecretSize},
    };
    return MAL_GetStringProperties(TreeGroup{authenticationGroup}, rows);
}

RM_STATUS readAuthentication(QunaTag node, MalLoginOwner owner, MalAuthentication& authentication)
{
    const TreeGroup group = loginOptionsOf(node, owner).group("Authentication");
    return group ? MAL_GetGroup_Authentication(group.tag(), authentication) : group.status();
}

RM_STATUS readSessionLimits(QunaTag group, MalSessionLimits& limits)
{
    const MalPropertyRows<uint32_t> rows = {
        {"DataPDUInOrder", limits.DataPDUInOrder},         {"DataSequenceInOrder", limits.DataSequenceInOrder},
        {"DefaultTime2Retain", limits.DefaultTime2Retain}, {"DefaultTime2Wait", limits.DefaultTime2Wait},
        {"ErrorRecoveryLevel", limits.ErrorRecoveryLevel}, {"FirstBurstLength", limits.FirstBurstLength},
        {"MaxBurstLength", limits.MaxBurstLength},         {"MaxConnections", limits.MaxConnections},
        {"MaxOutstandingR2T", limits.MaxOutstandingR2T},
    };
    return MAL_GetIntProperties(TreeGroup{group}, rows);
}

RM_STATUS MAL_SetiSCSILoginOptions(QunaTag initiator, const MalLoginOptions& options)
{
    return writeLoginOptions(initiator, MalLoginOwner::Initiator, options);
}

RM_STATUS MAL_SetiSCSIAuthOptions(QunaTag initiator, const MalAuthentication& authentication)
{
    return writeAuthentication(initiator, MalLoginOwner::Initiator, authentication);
}

RM_STATUS MAL_SetSendTargetPortalLoginOptions(QunaTag portal, const MalLoginOptions& options)
{
    return writeLoginOptions(portal, MalLoginOwner::SendTargetPortal, options);
}

RM_STATUS MAL_SetSendTargetPortalAuthOptions(QunaTag portal, const MalAuthentication& authentication)
{
    return writeAuthentication(portal, MalLoginOwner::SendTargetPortal, authentication);
}

RM_STATUS MAL_SetTargetLoginOptions(QunaTag target, const MalLoginOptions& options)
{
    return writeLoginOptions(target, MalLoginOwner::Target, options);
}

RM_STATUS MAL_SetTargetAuthOptions(QunaTag target, const MalAuthentication& authentication)
{
    return writeAuthentication(target, MalLoginOwner::Target, authentication);
}

} // namespace rized
