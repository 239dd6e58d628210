// The crypto modes, which callers know by a small code and the client library by a parameter word.
#include "queries/key_manager/client.h"

#include <array>

using namespace rized;

namespace {

/// By code.
constexpr std::array<uint32_t, RM_CRYPTO_MODE_COUNT> CryptoModeTable{
    0x00000000, 0x00010210, 0x00010220, 0x01010210, 0x01010220, 0x00010010, 0x00010020,
    0x00010120, 0x00010140, 0x02010010, 0x02010020, 0x02010120, 0x02010140,
};

/// A word whose top byte the table does not know still names the first mode with its other three.
bool findMode(uint32_t& mode, uint32_t word)
{
    for (const uint32_t mask : {0xFFFFFFFFU, 0x00FFFFFFU}) {
        for (uint32_t code = 0; code < CryptoModeTable.size(); ++code) {
            if ((CryptoModeTable[code] & mask) == (word & mask)) {
                mode = code;
                return true;
            }
        }
    }
    return false;
}

} // namespace

RM_STATUS CRM_GetCryptoParams(uint32_t* mode)
{
    return clientOperation(TVNSEC_ENTRY(TvnSec_GetCurrentCryptoParameters), mode != nullptr, [&](auto call) {
        uint32_t word = 0;
        if (const RM_STATUS status = call(&word); status != RM_STATUS_OK)
            return status;
        return findMode(*mode, word) ? RM_STATUS_OK : RM_STATUS_ERROR_INTERNAL_CALL;
    });
}

RM_STATUS CRM_SetCryptoParams(uint32_t mode)
{
    return clientOperation(TVNSEC_ENTRY(TvnSec_SetCryptoParameters), mode < CryptoModeTable.size(),
                           [&](auto call) { return call(CryptoModeTable[mode]); });
}

RM_STATUS CRM_ListCryptoParams(uint32_t* count, uint32_t* modes)
{
    return clientList<uint32_t>(TVNSEC_ENTRY(TvnSec_ListSupportedCryptoParameters), true, count, modes, findMode);
}
