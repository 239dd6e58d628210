// The three key-encryption keys (KEKs) for which Dravik firmware is signed. None is built in: row N of the table is
// these settings of /etc/tavrinRMKeys.
//
//     DownloadKekNId        the key's id, 1 to 64 characters
//     DownloadKekNWord1     8 hexadecimal digits
//     DownloadKekNWord2     8 hexadecimal digits
//     DownloadKekNWrapped   80 hexadecimal digits
#pragma once

#include "firmware/image/signature.h"

#include <array>
#include <optional>
#include <string>

namespace rized {

inline constexpr size_t kMaxKekIdLength = 64;

/// Never trace one.
struct DownloadKek {
    std::string id;
    uint32_t keyWord1 = 0;
    uint32_t keyWord2 = 0;
    std::array<uint8_t, 40> wrappedKey{};

    bool isNamedBy(std::string_view kekId) const { return kekId.starts_with(id); }
};

/// A chain: row 0 is the root, and an adapter accepts each other row only while it holds the row before it.
using KekTable = std::array<DownloadKek, 3>;

/// Reads gADL_KEK_Data from the settings. Nothing, so that no key is known, unless all rows are set.
std::optional<KekTable> readKekTable();

/// The first row that the id names.
std::optional<size_t> findKek(const KekTable& table, std::string_view kekId);

// Whether the image is signed for a known key.
bool IsAuthenticated_AWC(ByteView file, const AifImage& image);
bool IsAuthenticated_FWC(ByteView file, const AifImage& image);
bool IsAuthenticated_PRG(ByteView file, const PrgImage& image);

} // namespace rized
