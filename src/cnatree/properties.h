// Tables of properties: each row ties a property's name to a field of a record.
#pragma once

#include "cnatree/tree_group.h"
#include "cnatree/values.h"

#include <initializer_list>

namespace rized {

template <typename Field>
struct MalPropertyRow {
    std::string_view name;
    Field& field;
};

template <>
struct MalPropertyRow<std::string> {
    std::string_view name;
    std::string& field;
    size_t size = QUNA_TEXT_SIZE; ///< the text is cut to fit so many bytes with a terminator
};

template <typename Field>
using MalPropertyRows = std::initializer_list<MalPropertyRow<Field>>;

// A reader tries every row and returns the last failure. A row that fails leaves zero or an empty text in its field.

/// Never fails: a row that cannot be read is kMalUnknown.
void MAL_GetBoolProperties(const TreeGroup& group, MalPropertyRows<MalBool> rows);
RM_STATUS MAL_GetIntProperties(const TreeGroup& group, MalPropertyRows<uint32_t> rows);
RM_STATUS MAL_GetHexProperties(const TreeGroup& group, MalPropertyRows<uint32_t> rows);
RM_STATUS MAL_GetHex64Properties(const TreeGroup& group, MalPropertyRows<uint64_t> rows);
RM_STATUS MAL_GetIpAddrProperties(const TreeGroup& group, MalPropertyRows<MalIPv4Bytes> rows);
RM_STATUS MAL_GetIpV6AddrProperties(const TreeGroup& group, MalPropertyRows<MalIPv6Address> rows);
/// Addresses of the family that the text of the first row shows. A row that fails is untouched.
RM_STATUS readIpAddresses(const TreeGroup& group, MalPropertyRows<MalIpAddress> rows);
/// A malformed address ends the table with RM_STATUS_ERROR. A missing "MACAddress" is no failure.
RM_STATUS MAL_GetMacAddrProperties(const TreeGroup& group, MalPropertyRows<MalMacBytes> rows);
/// Link states, speeds and LUN sizes that are missing read as "n/a" or kMalNotAvailable, and are no failure.
RM_STATUS MAL_GetStringProperties(const TreeGroup& group, MalPropertyRows<std::string> rows);

/// Reads several tables of one group, and skips those after the first failure. If the group was not found, no field
/// is touched.
class TableReader {
public:
    explicit TableReader(const TreeGroup& group) : group_{group}, status_{group.status()} {}

    TableReader& switches(MalPropertyRows<MalBool> rows);
    TableReader& decimals(MalPropertyRows<uint32_t> rows) { return read(MAL_GetIntProperties, rows); }
    TableReader& hex(MalPropertyRows<uint32_t> rows) { return read(MAL_GetHexProperties, rows); }
    TableReader& hex64(MalPropertyRows<uint64_t> rows) { return read(MAL_GetHex64Properties, rows); }
    TableReader& ipv4(MalPropertyRows<MalIPv4Bytes> rows) { return read(MAL_GetIpAddrProperties, rows); }
    TableReader& ipv6(MalPropertyRows<MalIPv6Address> rows) { return read(MAL_GetIpV6AddrProperties, rows); }
    TableReader& addresses(MalPropertyRows<MalIpAddress> rows) { return read(readIpAddresses, rows); }
    TableReader& macs(MalPropertyRows<MalMacBytes> rows) { return read(MAL_GetMacAddrProperties, rows); }
    TableReader& texts(MalPropertyRows<std::string> rows) { return read(MAL_GetStringProperties, rows); }

    template <typename Record, size_t Count>
    TableReader& switches(Record& record, const RecordFields<Record, MalBool, Count>& rows)
    {
        for (const auto& [name, member] : rows)
            switches({{name, record.*member}});
        return *this;
    }

    template <typename Record, size_t Count>
    TableReader& decimals(Record& record, const RecordFields<Record, uint32_t, Count>& rows)
    {
        return read(MAL_GetIntProperties, record, rows);
    }

    template <typename Record, size_t Count>
    TableReader& decimals(Record& record, const MixedRecordFields<Record, Count>& rows)
    {
        return read(MAL_GetIntProperties, record, rows);
    }

    template <typename Record, size_t Count>
    TableReader& texts(Record& record, const MixedRecordFields<Record, Count>& rows)
    {
        return read(MAL_GetStringProperties, record, rows);
    }

    [[nodiscard]] RM_STATUS status() const { return status_; }

private:
    template <typename Rows>
    TableReader& read(RM_STATUS (*reader)(const TreeGroup&, Rows), Rows rows)
    {
        if (status_ == RM_STATUS_OK)
            status_ = reader(group_, rows);
        return *this;
    }

    // Row by row, so that the table's last failure is kept as it would be for a whole table.
    template <typename Field, typename Record, typename Rows>
    TableReader& read(RM_STATUS (*reader)(const TreeGroup&, MalPropertyRows<Field>), Record& record, const Rows& rows)
    {
        if (status_ != RM_STATUS_OK)
            return *this;
        for (const auto& each : rows) {
            const RecordField<Record, Field>* row = rowOfKind<Record, Field>(each);
            if (row == nullptr)
                continue;
            if (const RM_STATUS status = reader(group_, {propertyRow(record, *row)}); status != RM_STATUS_OK)
                status_ = status;
        }
        return *this;
    }

    template <typename Record, typename Field>
    static const RecordField<Record, Field>* rowOfKind(const RecordField<Record, Field>& row)
    {
        return &row;
    }

    template <typename Record, typename Field, typename... Kinds>
    static const RecordField<Record, Field>* rowOfKind(const std::variant<Kinds...>& row)
    {
        return std::get_if<RecordField<Record, Field>>(&row);
    }

    template <typename Record, typename Field>
    static MalPropertyRow<Field> propertyRow(Record& record, const RecordField<Record, Field>& row)
    {
        return {row.name, record.*row.member};
    }

    template <typename Record>
    static MalPropertyRow<std::string> propertyRow(Record& record, const RecordField<Record, std::string>& row)
    {
        return {row.name, record.*row.member, row.size};
    }

    TreeGroup group_;
    RM_STATUS status_;
};

/// How one property spells a switch.
struct SwitchWords {
    const char* on;
    const char* off;
};
inline constexpr SwitchWords kYesNo{"yes", "no"};
inline constexpr SwitchWords kEnabledDisabled{"Enabled", "Disabled"};

struct SwitchRow {
    std::string_view name;
    MalBool value;
    SwitchWords words;
};

/// Writes kMalTrue or kMalFalse; any other value is "Parameter Value Invalid".
RM_STATUS writeSwitch(const TreeGroup& group, const SwitchRow& row);

/// Writes the rows that are not kMalKeep, up to the first failure.
RM_STATUS writeSwitches(const TreeGroup& group, std::initializer_list<SwitchRow> rows);

/// The same for the record's switches in the table, all spelt with `words`.
template <typename Record, size_t Count>
RM_STATUS writeSwitches(const TreeGroup& group, const Record& record, const RecordFields<Record, MalBool, Count>& rows,
                        SwitchWords words)
{
    for (const auto& [name, member] : rows) {
        if (const RM_STATUS status = writeSwitches(group, {{name, record.*member, words}}); status != RM_STATUS_OK)
            return status;
    }
    return group.status();
}

} // namespace rized
