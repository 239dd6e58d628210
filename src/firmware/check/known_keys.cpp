// The key-encryption keys for which Dravik firmware is signed.
#include "firmware/check/known_keys.h"

#include "frame/log.h"
#include "frame/secret_settings.h"

#include <rized/status.h>

namespace rized {
namespace {

bool readKeyWord(const std::string& name, uint32_t& word)
{
    std::array<uint8_t, sizeof word> digits{};
    const bool found = readSecretKey(name, digits);
    word = ByteReader{digits, ByteOrder::Big}.u32();
    return found;
}

bool readKek(size_t row, DownloadKek& kek)
{
    const std::string prefix = "DownloadKek" + std::to_string(row);
    kek.id = readSecretSetting(prefix + "Id").value_or("");

    // An empty id would match every image.
    return !kek.id.empty() && kek.id.size() <= kMaxKekIdLength && readKeyWord(prefix + "Word1", kek.keyWord1) &&
           readKeyWord(prefix + "Word2", kek.keyWord2) && readSecretKey(prefix + "Wrapped", kek.wrappedKey);
}

bool ValidateKekIdFromImage(const ImageSignature& signature)
{
    if (signature.status != RM_STATUS_OK)
        return false;
    if (const std::optional<KekTable> table = readKekTable(); table && findKek(*table, signature.kekId))
        return true;
    trace(Log::Firmware, "[ValidateKekIdFromImage] Error: Target KEK ID for download was not known.\n");
    return false;
}

} // namespace

std::optional<KekTable> readKekTable()
{
    KekTable table;
    for (size_t row = 0; row < table.size(); ++row) {
        if (!readKek(row, table[row]))
            return std::nullopt;
    }
    return table;
}

std::optional<size_t> findKek(const KekTable& table, std::string_view kekId)
{
    for (size_t row = 0; row < table.size(); ++row) {
        if (table[row].isNamedBy(kekId))
            return row;
    }
    return std::nullopt;
}

bool IsAuthenticated_AWC(ByteView file, const AifImage& image)
{
    return ValidateKekIdFromImage(signatureOfAwc(file, image));
}

bool IsAuthenticated_FWC(ByteView file, const AifImage& image)
{
    return ValidateKekIdFromImage(signatureOfFwc(file, image));
}

bool IsAuthenticated_PRG(ByteView file, const PrgImage& image)
{
    return ValidateKekIdFromImage(signatureOfPrg(file, image));
}

} // namespace rized
