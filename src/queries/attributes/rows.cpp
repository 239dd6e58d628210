// The getters of the model, as sources of rows.
#include "queries/attributes/rows.h"

#include "frame/hba_name.h"

#include <rized/model.h>

namespace rized {
namespace {

/// A text that fills it has no terminator.
using GetterBuffer = std::array<char, 256>;

// A getter may answer without writing, so each of these starts from zeros.

template <typename Number>
std::optional<Number> readNumber(RM_STATUS (*getter)(HBA_NAME, uint32_t, Number*), HBA_NAME port, AttrId id)
{
    Number value = 0;
    if (getter(port, id, &value) != RM_STATUS_OK)
        return std::nullopt;
    return value;
}

std::optional<std::string> readText(decltype(&TvnGetCNAAttrString) getter, HBA_NAME port, AttrId id)
{
    GetterBuffer buffer{};
    if (getter(port, id, buffer.data(), buffer.size()) != RM_STATUS_OK)
        return std::nullopt;
    return std::string{fieldText(buffer)};
}

} // namespace

std::optional<std::string> readCnaText(HBA_NAME port, AttrId id)
{
    return readText(TvnGetCNAAttrString, port, id);
}

std::optional<uint32_t> readCnaInt32(HBA_NAME port, AttrId id)
{
    return readNumber(TvnGetCNAAttrInt32, port, id);
}

std::optional<uint64_t> readCnaInt64(HBA_NAME port, AttrId id)
{
    return readNumber(TvnGetCNAAttrInt64, port, id);
}

std::optional<HBA_NAME> readCnaName(HBA_NAME port, AttrId id)
{
    GetterBuffer buffer{};
    if (TvnGetCNAAttrString(port, id, buffer.data(), buffer.size()) != RM_STATUS_OK)
        return std::nullopt;
    return toName(bytesOf(buffer));
}

std::optional<uint64_t> readCnaCounter(HBA_NAME port, AttrId id)
{
    return readCnaInt32(port, id);
}

std::optional<std::string> readFcText(HBA_NAME port, AttrId id)
{
    return readText(TvnGetFCAttrStringByWwn, port, id);
}

std::optional<uint32_t> readFcInt32(HBA_NAME port, AttrId id)
{
    return readNumber(TvnGetFCAttrInt32ByWwn, port, id);
}

std::optional<uint64_t> readFcInt64(HBA_NAME port, AttrId id)
{
    return readNumber(TvnGetFCAttrInt64ByWwn, port, id);
}

std::optional<HBA_NAME> readMacAddress(HBA_NAME port, AttrId /*id*/)
{
    constexpr size_t kGroups = 6;
    constexpr size_t kDigits = 2;
    constexpr size_t kStride = kDigits + 1;

    const auto text = readCnaText(port, RM_ATTR_CURRENT_MAC_TEXT);
    if (!text || text->size() < kGroups * kStride - 1 || (*text)[kDigits] != '-')
        return std::nullopt;

    HBA_NAME address{};
    for (size_t i = 0; i < kGroups; ++i)
        address.bytes[i] = static_cast<uint8_t>(parseUnsigned(text->substr(i * kStride, kDigits), 16).value_or(0));
    return address;
}

} // namespace rized
