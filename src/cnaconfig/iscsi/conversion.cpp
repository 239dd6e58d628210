// Addresses, login options and CHAP settings, between the public records and the tree's.
#include "cnaconfig/iscsi/conversion.h"

#include "base/text.h"

#include <algorithm>

namespace rized {
namespace {

bool beginsWith(std::string_view text, std::string_view word)
{
    return equalsIgnoringCase(text.substr(0, word.size()), word);
}

void takeIfValid(uint8_t valid, std::span<const char> field, size_t length, std::string& to)
{
    if (valid == 1)
        to = fieldText(field.first(length));
}

} // namespace

void iSCSI_CopyFromMal_IPAddress(const MalIPv4Bytes& from, uint32_t port, RM_IP_INFO& to)
{
    copyBytes(to.address, from);
    to.port = static_cast<uint16_t>(port);
    to.flags &= static_cast<uint16_t>(~RM_IP_FLAG_IPV6);
}

void iSCSI_CopyFromMal_IPv6Address(const MalIPv6Bytes& from, uint32_t port, RM_IP_INFO& to)
{
    copyBytes(to.address, from);
    to.port = static_cast<uint16_t>(port);
    to.flags |= RM_IP_FLAG_IPV6;
}

void copyFromMal(const MalIpAddress& from, uint32_t port, RM_IP_INFO& to)
{
    if (from.isIPv6)
        iSCSI_CopyFromMal_IPv6Address(from.IPv6.address, port, to);
    else
        iSCSI_CopyFromMal_IPAddress(from.IPv4, port, to);
}

MalIPv4Bytes iSCSI_CopyToMal_IPAddress(ByteView address)
{
    MalIPv4Bytes bytes{};
    copyBytes(bytes, address);
    return bytes;
}

MalIPv6Bytes iSCSI_CopyToMal_IPv6Address(ByteView address)
{
    MalIPv6Bytes bytes{};
    copyBytes(bytes, address);
    return bytes;
}

MalIpAddress copyToMal(const RM_IP_INFO& address)
{
    if (isIPv6(address))
        return {.IPv6 = {iSCSI_CopyToMal_IPv6Address(address.address)}, .isIPv6 = true};
    return {.IPv4 = iSCSI_CopyToMal_IPAddress(address.address)};
}

bool sameAddress(const MalIpAddress& known, const RM_IP_INFO& given)
{
    // The unused family of a tree address reads as zeros, which must not match a given address of zeros.
    if (known.isIPv6 != isIPv6(given))
        return false;
    return known.isIPv6 ? known.IPv6.address == iSCSI_CopyToMal_IPv6Address(given.address)
                        : known.IPv4 == iSCSI_CopyToMal_IPAddress(given.address);
}

RM_LOGIN_OPTIONS iSCSI_CopyFromMal_LoginOptions(const MalLoginOptions& options)
{
    return {.InitialR2T = beginsWith(options.InitialR2T, "YES"),
            .ImmediateData = beginsWith(options.ImmediateData, "YES"),
            .HeaderDigest = beginsWith(options.HeaderDigest, "CRC32C"),
            .DataDigest = beginsWith(options.DataDigest, "CRC32C")};
}

MalLoginOptions iSCSI_CopyToMal_LoginOptions(const RM_LOGIN_OPTIONS& options)
{
    return {.InitialR2T = options.InitialR2T == 1 ? "Yes" : "No",
            .ImmediateData = options.ImmediateData == 1 ? "Yes" : "No",
            .HeaderDigest = options.HeaderDigest == 1 ? "CRC32C" : "None",
            .DataDigest = options.DataDigest == 1 ? "CRC32C" : "None"};
}

void iSCSI_CopyFromMal_AuthInfo(const MalAuthentication& from, RM_AUTH_INFO& to)
{
    const size_t compared = kAuthenticationMethods[RM_ISCSI_AUTH_ONE_WAY_CHAP].size();
    to.AuthenticationMethod =
        codeOfText(from.AuthenticationMethod.substr(0, compared), kAuthenticationMethods, RM_ISCSI_AUTH_NONE);

    copyText(std::span{to.InitiatorCHAPName}.first(kChapNameLength + 1), from.InitiatorCHAPName);
    copyText(std::span{to.TargetCHAPName}.first(kChapNameLength + 1), from.TargetCHAPName);
    copyText(to.InitiatorSecret, from.InitiatorSecret);
    copyText(to.TargetSecret, from.TargetSecret);
    to.InitiatorCHAPNameValid = to.TargetCHAPNameValid = to.InitiatorSecretValid = to.TargetSecretValid = 1;
}

MalAuthentication iSCSI_CopyToMal_AuthInfo(const RM_AUTH_INFO& from, MalAuthentication base)
{
    const bool known = from.AuthenticationMethod < kAuthenticationMethods.size();
    base.AuthenticationMethod = kAuthenticationMethods[known ? from.AuthenticationMethod : 0];

    takeIfValid(from.InitiatorCHAPNameValid, from.InitiatorCHAPName, kChapNameLength, base.InitiatorCHAPName);
    takeIfValid(from.TargetCHAPNameValid, from.TargetCHAPName, kChapNameLength, base.TargetCHAPName);
    takeIfValid(from.InitiatorSecretValid, from.InitiatorSecret, kChapSecretLength, base.InitiatorSecret);
    takeIfValid(from.TargetSecretValid, from.TargetSecret, kChapSecretLength, base.TargetSecret);
    return base;
}

uint32_t codeOfText(std::string_view text, std::span<const std::string_view> words, uint32_t otherwise)
{
    const auto found =
        std::ranges::find_if(words, [&](std::string_view word) { return equalsIgnoringCase(text, word); });
    return found != words.end() ? static_cast<uint32_t>(found - words.begin()) : otherwise;
}

} // namespace rized
