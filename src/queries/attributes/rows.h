// The tables that the blocks are built from. A row names a code and where its value comes from: a field of a record,
// which is always appended, or a getter of the model, which is left out when the getter fails.
#pragma once

#include "base/text.h"
#include "frame/hba_name.h"
#include "queries/attributes/block.h"

#include <rized/types.h>

namespace rized {

template <typename Source>
struct Row {
    AttrId id;
    void (*append)(AttrBlockWriter& block, AttrId id, const Source& source);
};

template <typename Source, size_t Count>
void appendRows(AttrBlockWriter& block, const Source& source, const std::array<Row<Source>, Count>& rows)
{
    for (const Row<Source>& row : rows)
        row.append(block, row.id, source);
}

/// Appends a value as the kind of record that its type calls for.
template <typename Value>
void appendValue(AttrBlockWriter& block, AttrId id, const Value& value)
{
    if constexpr (std::is_same_v<Value, std::string>)
        block.appendStringAttribute(id, value);
    else if constexpr (std::is_array_v<Value>)
        block.appendStringAttribute(id, fieldText(value));
    else if constexpr (std::is_class_v<Value>)
        block.appendBinaryCharAttribute(id, bytesOf(value));
    else if constexpr (sizeof value == sizeof(uint64_t))
        block.appendInt64Attribute(id, static_cast<uint64_t>(value));
    else
        block.appendInt32Attribute(id, value);
}

template <typename Record, typename Value>
Record recordOf(Value Record::*member);

/// A row for a field of a record.
template <auto Member>
constexpr auto field(AttrId id)
{
    using Record = decltype(recordOf(Member));
    return Row<Record>{id, [](AttrBlockWriter& block, AttrId code, const Record& record) {
                           appendValue(block, code, record.*Member);
                       }};
}

// The getters of the model: for a converged function, and for a Fibre Channel port or FCoE function. They answer from
// what the last refresh read.

std::optional<std::string> readCnaText(HBA_NAME port, AttrId id);
std::optional<uint32_t> readCnaInt32(HBA_NAME port, AttrId id);
std::optional<uint64_t> readCnaInt64(HBA_NAME port, AttrId id);
std::optional<HBA_NAME> readCnaName(HBA_NAME port, AttrId id);
std::optional<uint64_t> readCnaCounter(HBA_NAME port, AttrId id);
std::optional<std::string> readFcText(HBA_NAME port, AttrId id);
std::optional<uint32_t> readFcInt32(HBA_NAME port, AttrId id);
std::optional<uint64_t> readFcInt64(HBA_NAME port, AttrId id);

/// The function's current address, taken from its text.
std::optional<HBA_NAME> readMacAddress(HBA_NAME port, AttrId id);

/// Appends the value if there is one, and hands it back.
template <typename Value>
std::optional<Value> appendIfRead(AttrBlockWriter& block, AttrId id, std::optional<Value> value)
{
    if (value)
        appendValue(block, id, *value);
    return value;
}

/// A row for a getter.
template <auto Read>
constexpr Row<HBA_NAME> asked(AttrId id)
{
    return {id, [](AttrBlockWriter& block, AttrId code, const HBA_NAME& port) {
                appendIfRead(block, code, Read(port, code));
            }};
}

inline constexpr auto cnaText = asked<readCnaText>;
inline constexpr auto cnaInt32 = asked<readCnaInt32>;
inline constexpr auto cnaInt64 = asked<readCnaInt64>;
inline constexpr auto fcText = asked<readFcText>;
inline constexpr auto fcInt32 = asked<readFcInt32>;
inline constexpr auto fcInt64 = asked<readFcInt64>;

} // namespace rized
