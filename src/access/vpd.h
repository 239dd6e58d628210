// A port's Vital Product Data. Callers never see the PCI resources, but a flat list made of them: each entry is two
// keyword bytes, a length byte and the value, and a zero byte ends the list.
#pragma once

#include "base/bytes.h"

#include <rized/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace rized {

inline constexpr size_t kMaxVpdSize = 1536;

// The resources of raw PCI VPD, and their keywords.
inline constexpr uint8_t kVpdIdentifierTag = 0x82;
inline constexpr uint8_t kVpdReadOnlyTag = 0x90;
inline constexpr uint8_t kVpdReadWriteTag = 0x91;
inline constexpr size_t kVpdKeywordSize = 2;
/// The checksum and the padding behind it, which end the read-only keywords.
inline constexpr std::string_view kVpdChecksumKeyword = "RV";

/// The keyword under which the identifier string is listed.
inline constexpr std::string_view kVpdIdentifierKeyword = "\x82\x82";

/// Binary VPD data as the list and the reports show it: each byte as two lower-case digits and a blank.
std::string vpdDataText(ByteView data);

struct VpdEntry {
    std::string keyword;
    std::string value;
};

/// Replaces raw VPD by its list, which ends early if it would outgrow the raw data. RM_STATUS_ERROR_PARAMETER_VALUE
/// for more than kMaxVpdSize bytes, RM_STATUS_ERROR_INVALID_TAG for data that is no VPD.
RM_STATUS CRM_ConvertVPD(ByteSpan raw);

/// The same for raw data at the start of a buffer, all of which the list may take.
RM_STATUS convertVpd(ByteSpan buffer, size_t rawLength);

/// Copies the keyword and the value of `entry` as texts and returns the next entry. Null at the end of the list, and
/// when `keyword` is below 4 bytes or `value` below 256.
const uint8_t* GetNextVpdEntry(const uint8_t* entry, std::span<char> keyword, std::span<char> value);

/// All entries of a list.
std::vector<VpdEntry> vpdEntries(ByteView list);

/// Clears the buffer and fills it with the port's list. `rawLength` receives the length of the raw data.
/// RM_STATUS_ERROR_NOT_TAVRIN_PORT, RM_STATUS_ERROR when the adapter fails, RM_STATUS_ERROR_MORE_DATA (`rawLength`
/// untouched) when the raw data does not fit, or a status of CRM_ConvertVPD.
RM_STATUS GetVPD(HBA_NAME port, ByteSpan buffer, uint32_t& rawLength);

/// GetVPD behind the port's capability.
RM_STATUS CRM_GetVPD(HBA_NAME port, ByteSpan buffer, uint32_t& rawLength);

} // namespace rized
