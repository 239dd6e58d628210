// The readers of each kind of value, and the writers of switches.
#include "cnatree/properties.h"

#include "base/text.h"

#include <algorithm>

namespace rized {
namespace {

constexpr size_t kMaxIPv6Text = 63;

// Hands each row's text to `convert(row, text)`, or the row alone to `fallBack(row)`, which says whether that counts
// as a failure.
template <typename Field, typename Convert, typename FallBack>
RM_STATUS readRows(const TreeGroup& group, MalPropertyRows<Field> rows, Convert convert, FallBack fallBack)
{
    RM_STATUS result = RM_STATUS_OK;
    for (const auto& row : rows) {
        std::string text;
        if (const RM_STATUS status = group.read(row.name, text); status == RM_STATUS_OK)
            convert(row, text);
        else if (fallBack(row))
            result = status;
    }
    return result;
}

template <typename Field, typename Convert>
RM_STATUS readRows(const TreeGroup& group, MalPropertyRows<Field> rows, Convert convert)
{
    return readRows(group, rows, convert, [](const auto& row) {
        row.field = {};
        return true;
    });
}

MalBool parseSwitch(std::string_view text)
{
    if (isAnyOf(text, {"yes", "enabled", "true", "CEE"}))
        return kMalTrue;
    return isAnyOf(text, {"no", "disabled", "false", "CIN"}) ? kMalFalse : kMalUnknown;
}

MalIPv4Bytes parseIPv4(std::string_view text)
{
    MalIPv4Bytes address{};
    const auto parts = splitWords(text, ".");
    if (parts.size() < address.size() || text.front() < '0' || text.front() > '9')
        return address;
    for (size_t index = 0; index < address.size(); ++index)
        address[index] = static_cast<uint8_t>(parseTreeDecimal(parts[index]));
    return address;
}

// Stores the bytes that the text has; false if those are too few.
bool parseMac(std::string_view text, MalMacBytes& address)
{
    const auto parts = splitWords(text, "-:");
    for (size_t index = 0; index < std::min(parts.size(), address.size()); ++index)
        address[index] = static_cast<uint8_t>(parseTreeHex(parts[index].substr(0, 2), address[index]));
    return parts.size() >= address.size();
}

// What a missing text reads as; empty for one that should have been there.
std::string_view textWhenMissing(std::string_view name)
{
    if (name == "LogicalLinkStatus")
        return "n/a";
    return isAnyOf(name, {"LUNSize", "BlockSize", "PortSpeed", "PortMaxSpeed"}) ? kMalNotAvailable : "";
}

} // namespace

void MAL_GetBoolProperties(const TreeGroup& group, MalPropertyRows<MalBool> rows)
{
    for (const auto& row : rows) {
        std::string text;
        row.field = group.read(row.name, text) == RM_STATUS_OK ? parseSwitch(text) : kMalUnknown;
    }
}

RM_STATUS MAL_GetIntProperties(const TreeGroup& group, MalPropertyRows<uint32_t> rows)
{
    return readRows(group, rows, [](const auto& row, std::string_view text) {
        const bool isTimeout = row.name == "ETO" || row.name == "DefaultETO";
        row.field = isTimeout && text.starts_with("N/") ? kMalEtoNotAvailable : parseTreeDecimal(text);
    });
}

RM_STATUS MAL_GetHexProperties(const TreeGroup& group, MalPropertyRows<uint32_t> rows)
{
    return readRows(group, rows, [](const auto& row, std::string_view text) {
        row.field = static_cast<uint32_t>(parseTreeHex(text, row.field));
    });
}

RM_STATUS MAL_GetHex64Properties(const TreeGroup& group, MalPropertyRows<uint64_t> rows)
{
    return readRows(group, rows,
                    [](const auto& row, std::string_view text) { row.field = parseTreeHex(text, row.field); });
}

RM_STATUS MAL_GetIpAddrProperties(const TreeGroup& group, MalPropertyRows<MalIPv4Bytes> rows)
{
    return readRows(group, rows, [](const auto& row, std::string_view text) { row.field = parseIPv4(text); });
}

RM_STATUS MAL_GetIpV6AddrProperties(const TreeGroup& group, MalPropertyRows<MalIPv6Address> rows)
{
    const auto convert = [](const auto& row, std::string_view text) {
        row.field.address = MAL_IPv6_StrToBin(text);
        row.field.text = isIpv6AddressAllZeros(row.field.address) ? kMalNotAvailable : text.substr(0, kMaxIPv6Text);
    };
    return readRows(group, rows, convert, [](const auto& row) {
        row.field.text = kMalNotAvailable;
        return true;
    });
}

RM_STATUS readIpAddresses(const TreeGroup& group, MalPropertyRows<MalIpAddress> rows)
{
    std::string first;
    if (const RM_STATUS status = group.read(rows.begin()->name, first); status != RM_STATUS_OK)
        return status;

    const auto convert = [isIPv6 = !IsIpv4(first)](const auto& row, std::string_view text) {
        row.field.isIPv6 = isIPv6;
        if (isIPv6) {
            row.field.IPv6.address = MAL_IPv6_StrToBin(text);
            row.field.IPv6.text = Ipv6AddressToString(row.field.IPv6.address);
        } else {
            row.field.IPv4 = parseIPv4(text);
        }
    };
    return readRows(group, rows, convert, [](const auto&) { return true; });
}

RM_STATUS MAL_GetMacAddrProperties(const TreeGroup& group, MalPropertyRows<MalMacBytes> rows)
{
    RM_STATUS result = RM_STATUS_OK;
    for (const auto& row : rows) {
        std::string text;
        if (const RM_STATUS status = group.read(row.name, text); status != RM_STATUS_OK) {
            row.field = {};
            if (row.name != "MACAddress")
                result = status;
        } else if (!parseMac(text, row.field)) {
            return RM_STATUS_ERROR;
        }
    }
    return result;
}

RM_STATUS MAL_GetStringProperties(const TreeGroup& group, MalPropertyRows<std::string> rows)
{
    const auto convert = [](const auto& row, std::string_view text) { row.field = text.substr(0, row.size - 1); };
    return readRows(group, rows, convert, [](const auto& row) {
        row.field = textWhenMissing(row.name);
        return row.field.empty();
    });
}

TableReader& TableReader::switches(MalPropertyRows<MalBool> rows)
{
    if (status_ == RM_STATUS_OK)
        MAL_GetBoolProperties(group_, rows);
    return *this;
}

RM_STATUS writeSwitch(const TreeGroup& group, const SwitchRow& row)
{
    if (!group)
        return group.status();
    if (row.value != kMalTrue && row.value != kMalFalse)
        return RM_STATUS_ERROR_PARAMETER_VALUE;
    return group.write(row.name, row.value == kMalTrue ? row.words.on : row.words.off);
}

RM_STATUS writeSwitches(const TreeGroup& group, std::initializer_list<SwitchRow> rows)
{
    for (const SwitchRow& row : rows) {
        if (row.value == kMalKeep)
            continue;
        if (const RM_STATUS status = writeSwitch(group, row); status != RM_STATUS_OK)
            return status;
    }
    return group.status();
}

} // namespace rized
