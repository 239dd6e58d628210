// How the console prints its reports.
#pragma once

#include "cnatree/values.h"

#include <vector>

namespace rized {

/// One line of a report. A name that ends in "*" is a property that the console can set.
struct ReportField {
    ReportField(std::string_view label, std::string text) : name{label}, value{std::move(text)} {}
    ReportField(std::string_view label, uint32_t number) : name{label}, value{treeDecimal(number)} {}
    ReportField(std::string_view label, const MalIPv4Bytes& address) : name{label}, value{treeText(address)} {}
    ReportField(std::string_view label, const MalIpAddress& address) : name{label}, value{treeText(address)} {}
    ReportField(std::string_view label, const MalMacBytes& address) : name{label}, value{treeText(address)} {}

    std::string_view name;
    std::string value;
};

using ReportFields = std::vector<ReportField>;

/// The record's fields under their properties' names, in the table's order.
template <typename Record, typename Field, size_t Count>
ReportFields reportFields(const Record& record, const RecordFields<Record, Field, Count>& rows)
{
    ReportFields fields;
    fields.reserve(Count);
    for (const auto& [name, member] : rows)
        fields.emplace_back(name, record.*member);
    return fields;
}

template <typename Record, size_t Count>
ReportFields reportFields(const Record& record, const MixedRecordFields<Record, Count>& rows)
{
    ReportFields fields;
    fields.reserve(Count);
    for (const auto& each : rows)
        std::visit([&](const auto& row) { fields.emplace_back(row.name, record.*row.member); }, each);
    return fields;
}

/// Prints the title, then the fields one blank further in, with their equals signs lined up.
void printBlock(int indent, std::string_view title, const ReportFields& fields = {});
void printFields(int indent, const ReportFields& fields);

inline void printHeading(std::string_view title, const ReportFields& fields = {})
{
    printBlock(0, title, fields);
}

inline void printSection(std::string_view title, const ReportFields& fields = {})
{
    printBlock(1, title, fields);
}

/// The title, with a dump by DumpBytes or DumpBytesAscii under it.
void printDump(const char* title, std::span<const uint8_t> bytes, void (*dump)(std::span<const uint8_t>));

} // namespace rized
