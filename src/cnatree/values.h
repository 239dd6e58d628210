// The numbers, switches and addresses of the tree's records, and their conversion from and to the tree's texts.
#pragma once

#include "platform/quna.h"

#include <rized/cna_tree.h>
#include <rized/status.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace rized {

/// A switch. Setters take kMalFalse, kMalTrue or kMalKeep, and refuse other values.
using MalBool = uint32_t;
inline constexpr MalBool kMalFalse = 0;
inline constexpr MalBool kMalTrue = 1;
inline constexpr MalBool kMalUnknown = 2; ///< the property is missing, or its text is not recognised

/// In a number or switch handed to a setter: leave the setting as it is.
inline constexpr uint32_t kMalKeep = 0xFFFFFFFF;

/// What "ETO" and "DefaultETO" read as when the tree says "N/A".
inline constexpr uint32_t kMalEtoNotAvailable = 0x0FFFFFFF;

/// What some texts read as when the tree lacks them.
inline constexpr const char* kMalNotAvailable = "Not Available";

/// A field of a record and the property that holds it: one table serves the record's reader and the console's report.
template <typename Record, typename Field>
struct RecordField {
    std::string_view name;
    Field Record::*member;
};

template <typename Record>
struct RecordField<Record, std::string> {
    std::string_view name;
    std::string Record::*member;
    size_t size = QUNA_TEXT_SIZE; ///< the text is cut to fit so many bytes with a terminator
};

template <typename Record, typename Field, size_t Count>
using RecordFields = std::array<RecordField<Record, Field>, Count>;

/// A table of a record whose report mixes numbers and texts; each reader takes the rows of its own kind.
template <typename Record, size_t Count>
using MixedRecordFields =
    std::array<std::variant<RecordField<Record, uint32_t>, RecordField<Record, std::string>>, Count>;

// Addresses are in network order. To a setter, all zeros and all ones mean "not given".
using MalIPv4Bytes = std::array<uint8_t, 4>;
using MalIPv6Bytes = std::array<uint8_t, 16>;
using MalMacBytes = std::array<uint8_t, 6>;

struct MalIPv6Address {
    MalIPv6Bytes address{};
    std::string text; ///< kMalNotAvailable for an unreadable or all-zero address; setters do not read it
};

/// An address of either family.
struct MalIpAddress {
    MalIPv4Bytes IPv4{};
    MalIPv6Address IPv6;
    bool isIPv6 = false;
};

bool isIpAddressAllZeros(const MalIPv4Bytes& address);
bool isIpv6AddressAllZeros(const MalIPv6Bytes& address);

// "New" is neither all zeros nor all ones.
bool isNewIpAddress(const MalIPv4Bytes& address);
bool isNewIpv6Address(const MalIPv6Bytes& address);
bool isNewMacAddress(const MalMacBytes& address);
/// Judges the bytes of the address's own family.
bool isNewAddress(const MalIpAddress& address);

/// Whether the text looks like dotted decimal; the values of its parts are not checked.
bool IsIpv4(std::string_view text);

/// All zeros for a text that is no IPv6 address. A zone or a prefix length is dropped.
MalIPv6Bytes MAL_IPv6_StrToBin(std::string_view text);

// The forms in which the tree takes values.
std::string treeDecimal(uint32_t value); ///< signed, so that kMalKeep is "-1"
std::string treeHex(uint32_t value);
std::string treeText(const MalIPv4Bytes& address);
std::string treeText(const MalMacBytes& address);
std::string treeText(const MalIpAddress& address);
/// Eight groups of four digits, without compression.
std::string Ipv6AddressToString(const MalIPv6Bytes& address);

/// Whether the text is one of the words, without regard to case.
bool isAnyOf(std::string_view text, std::initializer_list<std::string_view> words);

/// The low 32 bits of the decimal number that the text begins with; 0 if there is none.
uint32_t parseTreeDecimal(std::string_view text);
/// The hexadecimal number, with or without "0x", that the text begins with; `otherwise` if there is none.
uint64_t parseTreeHex(std::string_view text, uint64_t otherwise = 0);

/// The most room that MAL_StrToByteArray, and with it the two VPD readers, accept.
inline constexpr size_t kMalMaxByteArray = 1536;

/// Converts pairs of hexadecimal digits. `length` is the number of bytes produced or, with
/// RM_STATUS_ERROR_MORE_DATA, needed.
RM_STATUS MAL_StrToByteArray(std::span<uint8_t> bytes, std::string_view text, uint32_t& length);

} // namespace rized
