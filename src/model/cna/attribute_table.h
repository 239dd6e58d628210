// What the tables of converged attributes are made of.
#pragma once

#include "model/cna/manager.h"

#include <rized/status.h>

#include <algorithm>
#include <optional>
#include <tuple>

namespace rized::attribute_table {

/// A set of RM_PROTOCOL_ values.
using Kinds = uint32_t;
inline constexpr Kinds kIscsi = 1U << RM_PROTOCOL_ISCSI;
inline constexpr Kinds kFcoe = 1U << RM_PROTOCOL_FCOE;
inline constexpr Kinds kNic = 1U << RM_PROTOCOL_NIC | 1U << RM_PROTOCOL_NIC_ROCE;
inline constexpr Kinds kEthernet = kIscsi | kNic;
inline constexpr Kinds kAll = kEthernet | kFcoe;

/// A function that has a port, with what is cached about it, its port and its adapter.
struct Source {
    const CTvnCNAMgmt& manager;
    const CnaFunction& function;
    const CnaFunctionProperties& own;
    const CnaPortProperties& port;
    const CnaAdapterProperties& adapter;
    size_t room; ///< of the caller's buffer

    bool is(Kinds kinds) const { return (kinds & 1U << function.GetCNAType()) != 0; }

    /// A field of any of the cached records, each of which has a type of its own.
    template <typename Record, typename Field>
    const Field& operator[](Field Record::*field) const
    {
        const auto records = std::tie(own, own.ids, own.Driver, own.vNIC, own.nic, own.nic.CIM, own.nic.boot, own.iscsi,
                                      port, port.speed, port.phy, port.phyCounters, adapter.controller);
        return std::get<const Record&>(records).*field;
    }
};

template <typename Value>
struct Answer {
    Answer(Value answer) : value{std::move(answer)} {} // NOLINT(google-explicit-constructor): a value is an answer

    /// The output is left alone.
    static Answer none(RM_STATUS result) { return {std::nullopt, result}; }

    std::optional<Value> value;
    RM_STATUS status = RM_STATUS_OK;

private:
    Answer(std::nullopt_t /*noValue*/, RM_STATUS result) : status{result} {}
};

template <typename Value>
struct Row {
    AttrId id;
    Kinds kinds;
    Answer<Value> (*answer)(const Source&);
    RM_STATUS forOtherKinds = RM_STATUS_OK;
};

template <typename Value, size_t N>
Answer<Value> lookUp(const std::array<Row<Value>, N>& table, const CTvnCNAMgmt& manager, HBA_NAME name, uint32_t id,
                     size_t room = 0)
{
    const CnaFunction* function = manager.GetCnaFunction(name);
    const auto* row = std::ranges::find(table, id, &Row<Value>::id);
    if (function == nullptr || function->place.port == nullptr || row == table.end())
        return Answer<Value>::none(RM_STATUS_ERROR);

    const auto own = function->properties();
    const auto port = function->place.port->properties();
    const auto adapter = function->place.adapter->properties();
    const Source source{manager, *function, *own, *port, *adapter, room};
    return source.is(row->kinds) ? row->answer(source) : Answer<Value>::none(row->forOtherKinds);
}

} // namespace rized::attribute_table
