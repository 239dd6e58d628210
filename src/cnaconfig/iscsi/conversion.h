// Between the public records, which hold numbers and flags, and the tree's, which hold its texts.
#pragma once

#include "base/bytes.h"
#include "cnatree/iscsi/login_options.h"
#include "cnatree/values.h"

#include <rized/iscsi_records.h>

namespace rized {

inline bool isIPv6(const RM_IP_INFO& address)
{
    return (address.flags & RM_IP_FLAG_IPV6) != 0;
}

// These leave the other flags, and the address bytes beyond the family's, as they are.
void iSCSI_CopyFromMal_IPAddress(const MalIPv4Bytes& from, uint32_t port, RM_IP_INFO& to);
void iSCSI_CopyFromMal_IPv6Address(const MalIPv6Bytes& from, uint32_t port, RM_IP_INFO& to);
void copyFromMal(const MalIpAddress& from, uint32_t port, RM_IP_INFO& to);

MalIPv4Bytes iSCSI_CopyToMal_IPAddress(ByteView address);
MalIPv6Bytes iSCSI_CopyToMal_IPv6Address(ByteView address);
MalIpAddress copyToMal(const RM_IP_INFO& address);

/// Compares the bytes of the public address's family; the port does not count.
bool sameAddress(const MalIpAddress& known, const RM_IP_INFO& given);

RM_LOGIN_OPTIONS iSCSI_CopyFromMal_LoginOptions(const MalLoginOptions& options);
MalLoginOptions iSCSI_CopyToMal_LoginOptions(const RM_LOGIN_OPTIONS& options);

void iSCSI_CopyFromMal_AuthInfo(const MalAuthentication& from, RM_AUTH_INFO& to);
/// A text that is not marked valid keeps what `base` holds.
MalAuthentication iSCSI_CopyToMal_AuthInfo(const RM_AUTH_INFO& from, MalAuthentication base = {});

/// The tree's texts, by RM_ISCSI_AUTH_* value.
inline constexpr std::array<std::string_view, 3> kAuthenticationMethods{"None", "One-Way CHAP", "Mutual CHAP"};

inline constexpr size_t kChapNameLength = 255;
inline constexpr size_t kChapSecretLength = 16;

/// The position of the text among the words, without regard to case.
uint32_t codeOfText(std::string_view text, std::span<const std::string_view> words, uint32_t otherwise);

/// Fills the login keys that the default and the negotiated options have in common.
template <typename Record>
void copySessionLimits(const MalSessionLimits& from, Record& to)
{
    to.MaxConnections = from.MaxConnections;
    to.MaxOutstandingR2T = from.MaxOutstandingR2T;
    to.FirstBurstLength = from.FirstBurstLength;
    to.MaxBurstLength = from.MaxBurstLength;
    to.DefaultTime2Wait = static_cast<uint8_t>(from.DefaultTime2Wait);
    to.DefaultTime2Retain = static_cast<uint8_t>(from.DefaultTime2Retain);
    to.ErrorRecoveryLevel = static_cast<uint8_t>(from.ErrorRecoveryLevel);
    to.DataPDUInOrder = static_cast<uint8_t>(from.DataPDUInOrder);
    to.DataSequenceInOrder = static_cast<uint8_t>(from.DataSequenceInOrder);
}

} // namespace rized
