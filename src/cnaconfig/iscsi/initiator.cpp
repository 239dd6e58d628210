// An initiator's names, login options and CHAP settings, and the boot BIOS of its function.
#include "cnaconfig/iscsi/initiator.h"

#include "cnaconfig/iscsi/conversion.h"
#include "cnaconfig/iscsi/tags.h"
#include "cnatree/iscsi/function.h"
#include "cnatree/iscsi/initiator.h"
#include "queries/upcalls.h"

#include <tuple>

namespace rized {
namespace {

constexpr size_t kNameLength = kMalIscsiNameSize - 1;
constexpr size_t kAliasLength = 31;

void logRecord(const MalAuthentication& authentication)
{
    logValue("AuthenticationMethod", authentication.AuthenticationMethod);
    logValue("InitiatorCHAPName", authentication.InitiatorCHAPName);
    logValue("TargetCHAPName", authentication.TargetCHAPName);
}

void logRecord(const MalLoginOptions& options)
{
    logValue("InitialR2T", options.InitialR2T);
    logValue("ImmediateData", options.ImmediateData);
    logValue("HeaderDigest", options.HeaderDigest);
    logValue("DataDigest", options.DataDigest);
}

void logRecord(const MalInitiatoriSCSIName& names)
{
    logValue("DefaultiSCSIName", names.DefaultiSCSIName);
    logValue("InitiatorAlias", names.InitiatorAlias);
    logValue("InitiatoriSCSIName", names.InitiatoriSCSIName);
}

void logRecord(const MalInitiatorDefaultLoginOptions& defaults)
{
    logRecord(defaults.LoginOptions);
    logValue("MaxConnections", defaults.MaxConnections);
    logValue("MaxOutstandingR2T", defaults.MaxOutstandingR2T);
    logValue("FirstBurstLength", defaults.FirstBurstLength);
    logValue("MaxBurstLength", defaults.MaxBurstLength);
    logValue("MaxRecvDataSegmentLength", defaults.MaxRecvDataSegmentLength);
    logValue("DefaultTime2Wait", defaults.DefaultTime2Wait);
    logValue("DefaultTime2Retain", defaults.DefaultTime2Retain);
    logValue("ErrorRecoveryLevel", defaults.ErrorRecoveryLevel);
    logValue("DataPDUInOrder", defaults.DataPDUInOrder);
    logValue("DataSequenceInOrder", defaults.DataSequenceInOrder);
}

template <typename... Records>
void logUnder(const char* heading, const Records&... records)
{
    iSCSI_WriteDebugLog("%s\n", heading);
    (logRecord(records), ...);
}

// One-way CHAP logs in with the target's name and secret, so both pairs count for either kind of CHAP.
RM_STATUS updateAuthentication(QunaTag initiator, const MalAuthentication& current, const MalAuthentication& wanted)
{
    const bool sameInitiator = current.InitiatorCHAPName == wanted.InitiatorCHAPName &&
                               current.InitiatorSecret.substr(0, kChapSecretLength) == wanted.InitiatorSecret;
    const bool sameTarget = current.TargetCHAPName == wanted.TargetCHAPName &&
                            current.TargetSecret.substr(0, kChapSecretLength) == wanted.TargetSecret;
    const uint32_t method = codeOfText(wanted.AuthenticationMethod, kAuthenticationMethods, RM_ISCSI_AUTH_NONE);

    if (equalsIgnoringCase(current.AuthenticationMethod, wanted.AuthenticationMethod) &&
        (method == RM_ISCSI_AUTH_NONE || (sameInitiator && sameTarget)))
        return RM_STATUS_OK;
    return MAL_SetiSCSIAuthOptions(initiator, wanted);
}

RM_STATUS updateLoginOptions(QunaTag initiator, const MalLoginOptions& current, const MalLoginOptions& wanted)
{
    const auto fields = [](const MalLoginOptions& options) {
        return std::tie(options.InitialR2T, options.ImmediateData, options.HeaderDigest, options.DataDigest);
    };
    return fields(current) == fields(wanted) ? RM_STATUS_OK : MAL_SetiSCSILoginOptions(initiator, wanted);
}

RM_STATUS updateNames(QunaTag initiator, const MalInitiatoriSCSIName& current, const MalInitiatoriSCSIName& wanted)
{
    const bool same = current.DefaultiSCSIName == wanted.DefaultiSCSIName &&
                      current.InitiatoriSCSIName.substr(0, kNameLength) == wanted.InitiatoriSCSIName &&
                      current.InitiatorAlias.substr(0, kAliasLength) == wanted.InitiatorAlias;
    return same ? RM_STATUS_OK : MAL_SetiSCSILogicalProperties(initiator, wanted);
}

MalInitiatoriSCSIName namesIn(const RM_INITIATOR_PROPERTIES& properties)
{
    return {.InitiatoriSCSIName = std::string{fieldText(properties.InitiatoriSCSIName).substr(0, kNameLength)},
            .InitiatorAlias = std::string{fieldText(properties.InitiatorAlias).substr(0, kAliasLength)},
            .DefaultiSCSIName = std::string{fieldText(properties.DefaultiSCSIName).substr(0, kNameLength)}};
}

} // namespace

RM_STATUS CRM_iSCSI_GetInitiatorProperties(HBA_NAME port, RM_INITIATOR_PROPERTIES& properties,
                                           RM_INITIATOR_DEFAULT_LOGIN_OPTIONS& defaults)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;
    MaliSCSILogicalProperties initiator;
    if (const RM_STATUS status = MAL_GetiSCSILogicalProperties(tags.logical, initiator))
        return reported(status, __func__, "Could not get Logical HBA Props. Status: ");

    logUnder("AuthOptions", initiator.Authentication);
    logUnder("DefLoginOptions", initiator.DefaultLoginOptions);
    logUnder("iScsiName", initiator.Name);
    logUnder("LoginOptions", initiator.LoginOptions);

    copyText(properties.InitiatoriSCSIName, initiator.Name.InitiatoriSCSIName.substr(0, kNameLength));
    copyText(properties.InitiatorAlias, initiator.Name.InitiatorAlias.substr(0, kAliasLength));
    copyText(properties.DefaultiSCSIName, initiator.Name.DefaultiSCSIName.substr(0, kNameLength));
    properties.LoginOptions = iSCSI_CopyFromMal_LoginOptions(initiator.LoginOptions);
    iSCSI_CopyFromMal_AuthInfo(initiator.Authentication, properties.Authentication);

    defaults.LoginOptions = iSCSI_CopyFromMal_LoginOptions(initiator.DefaultLoginOptions.LoginOptions);
    defaults.MaxRecvDataSegmentLength = initiator.DefaultLoginOptions.MaxRecvDataSegmentLength;
    copySessionLimits(initiator.DefaultLoginOptions, defaults);
    return RM_STATUS_OK;
}

RM_STATUS CRM_iSCSI_SetInitiatorProperties(HBA_NAME port, const RM_INITIATOR_PROPERTIES& properties)
{
    IscsiTags tags;
    if (const RM_STATUS status = iSCSI_GetTags(port, tags))
        return status;
    const MalAuthentication authentication = iSCSI_CopyToMal_AuthInfo(properties.Authentication);
    const MalLoginOptions options = iSCSI_CopyToMal_LoginOptions(properties.LoginOptions);
    const MalInitiatoriSCSIName names = namesIn(properties);
    logUnder("New:", authentication, names, options);

    MaliSCSILogicalProperties current;
    if (const RM_STATUS status = MAL_GetiSCSILogicalProperties(tags.logical, current))
        return reported(status, __func__, "Could not get Logical HBA Props. Status: ");
    if (const RM_STATUS status = updateAuthentication(tags.logical, current.Authentication, authentication))
        return reported(status, __func__, "Could not set iSCSI Auth Opts. Status: ");
    if (const RM_STATUS status = updateLoginOptions(tags.logical, current.LoginOptions, options))
        return reported(status, __func__, "Could not set iSCSI Login Opts. Status: ");
    if (const RM_STATUS status = iSCSI_validate_InitName(names.InitiatoriSCSIName))
        return reported(status, __func__, "Invalid format for InitiatorName. Status: ");
    return reported(updateNames(tags.logical, current.Name, names), __func__,
                    "Could not set iSCSI Logical Properties. Status: ");
}

RM_STATUS CRM_iSCSI_SetBootBiosEnabled(HBA_NAME function, bool enable)
{
    IscsiTags tags;
    const RM_STATUS status = iSCSI_GetTags(function, tags);
    return status != RM_STATUS_OK ? status
                                  : MAL_SetiSCSIPhysicalProperties(tags.physical, enable ? kMalTrue : kMalFalse);
}

RM_STATUS iSCSI_validate_InitName(std::string_view name)
{
    constexpr std::string_view kAllowed = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.:-";
    return trimLeft(name.substr(0, kNameLength), kAllowed).empty() ? RM_STATUS_OK : RM_STATUS_ERROR;
}

} // namespace rized
